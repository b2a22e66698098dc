#include "frontend/window/FrontEnd.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/services/Application.h"
#include "engine/services/PlaybackPanel.h"
#include "frontend/draw/SceneRenderer.h"
#include "frontend/sound/SoundSystem.h"
#include "frontend/ui/UiRenderer.h"
#include "frontend/ui/UiStyle.h"
#include "frontend/window/ControllerMappings.h"
#include "frontend/window/DeskNotes.h"
#include "frontend/window/FramePixels.h"
#include "frontend/window/GlCallTimer.h"
#include "frontend/window/HelpScreen.h"
#include "frontend/window/InputBindings.h"
#include "frontend/window/InputFeeder.h"
#include "frontend/window/KeyMapping.h"
#include "frontend/window/OffscreenContext.h"
#include "frontend/window/ReplayBar.h"
#include "frontend/window/ScreenshotFolder.h"
#include "frontend/window/SettingsScreen.h"
#include "frontend/window/StoredSettings.h"

namespace frontend {
namespace {

// How long a toast stays up, and the last part of it in which it fades, s.
constexpr double kToastSeconds = 4, kToastFade = 0.6;

}  // namespace

struct FrontEnd::Impl {
  engine::World& world;
  FrontEndOptions options;

  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool sdlStarted = false;
  std::unique_ptr<OffscreenContext> offscreen;
  ImGuiContext* imgui = nullptr;
  bool imguiSdl = false, imguiGl = false;

  std::unique_ptr<SceneRenderer> scene = std::make_unique<SceneRenderer>();
  std::unique_ptr<UiRenderer> ui = std::make_unique<UiRenderer>();
  SoundSystem sound;
  bool sceneReady = false, uiReady = false, soundReady = false;
  /// The drawing quality last handed to the 3D view (-1: none yet).
  int appliedQuality = -1;

  InputBindings bindings;
  InputFeeder input;
  /// The scene the vehicle was last looked up for.
  std::string contextScene;
  HelpScreen help;
  SettingsScreen settings;
  WindowChoice windowChoice;
  bool closeRequested = false;
  bool joined = false;

  using Clock = std::chrono::steady_clock;
  Clock::time_point lastDraw = Clock::now();
  double lastRealSeconds = 1.0 / 60;

  // The frame's times: its start, what it spent in the swap, and the last whole frame.
  FpsOverlay fps;
  FrameMeter meter;
  bool timingGl = false;
  FrameTimes lastFrame;
  // F12 asks for a picture of the next frame; the toast says where it went.
  bool screenshotAsked = false;
  std::string toast;
  // The mouse was over the replay's bar in the last frame drawn: its clicks are the bar's.
  bool replayBarHovered = false;
  Clock::time_point toastSince;

  Impl(engine::World& w, const FrontEndOptions& o) : world(w), options(o), fps(o.showFps) {}
  ~Impl();

  bool startImGui(std::string* why);
  void startLayers();
  void followWindowSize();
  void pollEvents();
  bool handleShortcut(const SDL_Event& event);
  /// A key or button pressed while the settings wait for one to bind; true when used.
  bool handleCapture(const SDL_Event& event);
  /// The motorbike's keys in a scene with the motorbike's keyboard reader, else the car's.
  void followVehicle();
  /// Esc or the controller's Start; true when the press is used up here.
  bool handleBack();
  void applyWindowChoice();
  /// Size of what is drawn into, pixels; and of ImGui's display, window units.
  void drawableSize(int& width, int& height) const;
  /// `forPicture`: without the front end's own notes (the frame rate, the toast), which
  /// belong to the window and not to the game's picture.
  void drawFrame(bool forPicture = false);
  /// `forPicture` as for drawFrame.
  bool readPicture(const std::filesystem::path& file, bool forPicture, std::string* why);
  void takeScreenshot();
  void say(const std::string& text);
  void setIcon();
  /// The GL calls are timed only while someone reads the split.
  void followGlTiming();
};

FrontEnd::Impl::~Impl() {
  // Nothing of the window is stored here: the size the next start opens at is the one
  // chosen in Settings, never a --width of this run or a size it was dragged to.
  if (window) SDL_GL_MakeCurrent(window, gl);
  if (offscreen) offscreen->makeCurrent();
  if (timingGl) stopTimingGlCalls();
  if (imgui) {
    ImGui::SetCurrentContext(imgui);
    // The renderers' GL objects and textures go while their context is still current.
    scene.reset();
    ui.reset();
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui);
  }
  offscreen.reset();
  if (gl) SDL_GL_DeleteContext(gl);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_Quit();
}

bool FrontEnd::Impl::startImGui(std::string* why) {
  IMGUI_CHECKVERSION();
  imgui = ImGui::CreateContext();
  ImGui::SetCurrentContext(imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ImGui's own is written beside the game
  io.LogFilename = nullptr;
  if (window) {
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl)) {
      if (why) *why = "cannot start the GUI on the window";
      return false;
    }
    imguiSdl = true;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    if (why) *why = "cannot start the GUI's OpenGL drawing";
    return false;
  }
  imguiGl = true;
  return true;
}

void FrontEnd::Impl::startLayers() {
  std::string why;
  sceneReady = scene->init(options.packagedDir, &why);
  if (!sceneReady) engine::Log::error("no 3D view: " + why);
  why.clear();
  uiReady = ui->init(options.packagedDir, &why);
  if (!uiReady) engine::Log::error("no game UI drawn: " + why);
}

void FrontEnd::Impl::drawableSize(int& width, int& height) const {
  if (window) {
    SDL_GL_GetDrawableSize(window, &width, &height);
  } else {
    width = offscreen->width();
    height = offscreen->height();
  }
}

void FrontEnd::Impl::followWindowSize() {
  ScreenMapping mapping;
  if (window)
    SDL_GetWindowSize(window, &mapping.windowWidth, &mapping.windowHeight);
  else
    drawableSize(mapping.windowWidth, mapping.windowHeight);
  input.setScreen(mapping);
  engine::Screen::setSize(mapping.logicalWidth(), mapping.logicalHeight());
}

bool FrontEnd::Impl::handleShortcut(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F1) {
    help.toggle();
  } else if (key == SDLK_F2) {
    settings.toggle();
  } else if (key == SDLK_F3) {
    fps.toggle();
  } else if (key == SDLK_F12) {
    screenshotAsked = true;
  } else if (key == SDLK_F11 || (alt && key == SDLK_RETURN)) {
    const WindowChoice before = windowChoice;
    windowChoice.fullscreen = !windowChoice.fullscreen;
    StoredSettings::keepChanges(before, windowChoice);
    applyWindowChoice();
  } else if (key == SDLK_ESCAPE) {
    return handleBack();
  } else {
    return false;
  }
  return true;
}

bool FrontEnd::Impl::handleCapture(const SDL_Event& event) {
  if (!settings.capturing()) return false;
  if (event.type == SDL_KEYDOWN) {
    if (event.key.repeat) return true;
    const SDL_Scancode code = event.key.keysym.scancode;
    settings.takeCapture(code == SDL_SCANCODE_ESCAPE ? "escape" : engineKeyFor(code),
                         SDL_GetScancodeName(code));
    return true;
  }
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
    settings.takeCapture(padButtonName(button), "That button");
    return true;
  }
  return false;
}

void FrontEnd::Impl::followVehicle() {
  if (world.sceneName() == contextScene) return;
  contextScene = world.sceneName();
  static const engine::TypeInfo* bikeKeys =
      engine::TypeRegistry::instance().find("keyboardControls");
  input.setContext(bikeKeys && world.findComponent(*bikeKeys) ? InputContext::kBike
                                                              : InputContext::kCar);
}

void FrontEnd::Impl::pollEvents() {
  input.beginBatch();
  followVehicle();
  engine::Application::setAwayPauseAsked(false);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The press that binds a key goes to the settings alone, not to the game or the GUI.
    if (handleCapture(event)) continue;
    ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window ends the game as its own quit button does, so a script
        // running in the window stops too.
        closeRequested = true;
        world.requestQuit();
        continue;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) followWindowSize();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.releaseAll();
          // A drive pauses through its own pause, as Esc would; nothing resumes it when the
          // focus comes back but the player.
          if (options.pauseWhenAway) engine::Application::setAwayPauseAsked(true);
        }
        continue;
      default:
        break;
    }
    if (handleShortcut(event)) continue;
    if (event.type == SDL_CONTROLLERBUTTONDOWN &&
        event.cbutton.button == SDL_CONTROLLER_BUTTON_START && handleBack())
      continue;
    input.handle(event);
  }
  // While a screen of ours is open, the mouse works that screen and not the game under it,
  // and a drive under it waits paused.
  // A replay drives from its recording: a click in the scene would press what it did not.
  input.setPointerBlocked(help.isOpen() || settings.isOpen() || replayBarHovered ||
                          engine::PlaybackPanel::global().playing());
  engine::Application::setOverlayOpen(help.isOpen() || settings.isOpen());
  // Our screens answer the arrows, Space and the pad's d-pad and A as well as the mouse; while a
  // key is awaited the pad must not move the focus off the row instead.
  ImGuiIO& io = ImGui::GetIO();
  const bool navigate = (help.isOpen() || settings.isOpen()) && !settings.capturing();
  const ImGuiConfigFlags nav =
      ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  io.ConfigFlags = navigate ? (io.ConfigFlags | nav) : (io.ConfigFlags & ~nav);
}

bool FrontEnd::Impl::handleBack() {
  // Esc (and Start) closes a screen of ours first, and that press goes no further: the
  // pause panel under it stays up. Else a drive takes the key for its pause; anywhere else
  // it opens the settings, and the game gets the key as well.
  if (help.isOpen() || settings.isOpen()) {
    help.setOpen(false);
    settings.setOpen(false);
    return true;
  }
  if (!engine::Application::isEscapeClaimed()) settings.setOpen(true);
  return false;
}

void FrontEnd::Impl::applyWindowChoice() {
  if (!window) return;
  SDL_SetWindowFullscreen(window, windowChoice.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!windowChoice.fullscreen) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width != windowChoice.width || height != windowChoice.height) {
      SDL_SetWindowSize(window, windowChoice.width, windowChoice.height);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  if (SDL_GL_SetSwapInterval(windowChoice.vsync ? 1 : 0) != 0 && windowChoice.vsync)
    engine::Log::info(std::string("the display cannot wait for vsync: ") + SDL_GetError());
  followWindowSize();
}

void FrontEnd::Impl::drawFrame(bool forPicture) {
  int width = 0, height = 0;
  drawableSize(width, height);
  if (window)
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  else
    offscreen->makeCurrent();
  glViewport(0, 0, width, height);
  glClearColor(0.35f, 0.55f, 0.85f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (sceneReady) {
    // Handed over only when the player changes it, so the view's own fallback (no shadow
    // map on this GPU) is not undone every frame.
    const int quality = StoredSettings::quality();
    if (quality != appliedQuality) {
      scene->setQuality(quality);
      appliedQuality = quality;
    }
    scene->draw(world, width, height);
  }

  ImGui::SetCurrentContext(imgui);
  ImGuiIO& io = ImGui::GetIO();
  const Clock::time_point now = Clock::now();
  io.DeltaTime = static_cast<float>(
      std::clamp(std::chrono::duration<double>(now - lastDraw).count(), 1e-4, 1.0 / 3));
  lastDraw = now;
  ImGui_ImplOpenGL3_NewFrame();
  if (imguiSdl) {
    ImGui_ImplSDL2_NewFrame();
    // While the pad works our screens, the GUI's SDL backend opens the first pad anew each
    // frame and never closes it; its hold is handed back at once, so a pad pulled out is
    // freed and its count of holders stays ours.
    if ((io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad) && SDL_NumJoysticks() > 0)
      if (SDL_GameController* pad =
              SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(0)))
        SDL_GameControllerClose(pad);
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
  }
  ImGui::NewFrame();
  const float displayWidth = io.DisplaySize.x, displayHeight = io.DisplaySize.y;
  if (uiReady)
    ui->draw(world, static_cast<int>(displayWidth), static_cast<int>(displayHeight),
             engine::PlaybackPanel::global().playing());
  if (window) {
    // Our screens scale with the shorter side, as the game's UI does.
    const float shorter = std::min(displayWidth, displayHeight);
    const float scale = shorter > 0 ? shorter / engine::Screen::kShortSide : 1.0f;
    ImGuiStyle kept = ImGui::GetStyle();
    UiStyle::applyTheme(scale);
    // Under our own screens, which open over it.
    replayBarHovered = drawReplayBar(scale);
    help.draw(scale, input.controllerCount(), bindings);
    const SettingsScreen::Result asked = settings.draw(scale, windowChoice);
    if (asked.windowChanged) applyWindowChoice();
    if (asked.showHelp) {
      settings.setOpen(false);
      help.setOpen(true);
    }
    if (!forPicture) {
      if (fps.shown()) desk_notes::drawFrameRate(overlayLines(fps.recent().summary()), scale);
      const double age = std::chrono::duration<double>(now - toastSince).count();
      if (!toast.empty() && age < kToastSeconds)
        desk_notes::drawToast(toast, static_cast<float>((kToastSeconds - age) / kToastFade), scale);
    }
    ImGui::GetStyle() = kept;
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The font atlas lives on the GPU from the first frame on; its pixels in memory (several
  // MiB for the large title font) and the font files it was built from (2 MiB, the bold
  // file read once per size) are not needed again: the glyphs stay with the fonts.
  if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32) {
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
  }
}

bool FrontEnd::Impl::readPicture(const std::filesystem::path& file, bool forPicture,
                                 std::string* why) {
  int width = 0, height = 0;
  drawableSize(width, height);
  if (width <= 0 || height <= 0) {
    if (why) *why = "the window is minimised: nothing to picture";
    return false;
  }
  if (window) SDL_GL_MakeCurrent(window, gl);
  drawFrame(forPicture);
  if (window) {
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
  } else {
    offscreen->bindForReading();
  }
  return writeFramePng(file, width, height, why);
}

void FrontEnd::Impl::say(const std::string& text) {
  toast = text;
  toastSince = Clock::now();
}

void FrontEnd::Impl::takeScreenshot() {
  const screenshot_folder::Saved saved = screenshot_folder::save(
      screenshot_folder::placesFromEnvironment(engine::Application::persistentDataPath()),
      std::chrono::system_clock::now(),
      [this](const std::filesystem::path& file, std::string* why) {
        return readPicture(file, /*forPicture=*/true, why);
      });
  if (saved.ok)
    engine::Log::info("screenshot saved to " + saved.file.string());
  else
    engine::Log::error(saved.message);
  say(saved.message);
}

void FrontEnd::Impl::setIcon() {
  const std::filesystem::path file = options.packagedDir / kWindowIcon;
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    engine::Log::info("no window icon: cannot read " + file.string());
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);  // the window keeps a copy
    SDL_FreeSurface(surface);
  }
  stbi_image_free(pixels);
}

void FrontEnd::Impl::followGlTiming() {
  const bool wanted = options.measureFrames || fps.shown();
  if (wanted && !timingGl) startTimingGlCalls();
  if (!wanted && timingGl) stopTimingGlCalls();
  timingGl = wanted;
}

FrontEnd::FrontEnd(engine::World& world, const FrontEndOptions& options)
    : impl_(std::make_unique<Impl>(world, options)) {}

FrontEnd::~FrontEnd() {
  if (impl_ && impl_->joined) impl_->world.removeSystem(this);
}

std::unique_ptr<FrontEnd> FrontEnd::openWindow(engine::World& world, const FrontEndOptions& options,
                                               std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return std::unique_ptr<FrontEnd>();
  };
  std::unique_ptr<FrontEnd> self(new FrontEnd(world, options));
  Impl& impl = *self->impl_;
  // The game stops on Ctrl+C by its own handler, and the screen saver may still start
  // while the player watches the menu.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without a desktop session SDL would fall back to drawing into nothing (its off-screen
  // and dummy drivers): the game would run with no picture. A driver the player names
  // through SDL_VIDEODRIVER (a Linux console's KMSDRM, say) is still honoured.
  const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
  const bool namedDriver = chosenDriver && *chosenDriver;
  auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!namedDriver && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
    return fail(
        "cannot open a window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set): run "
        "with --headless, or start it from a desktop session");
  // Only the desktop's own window systems are tried, so a display that cannot be reached
  // ends in one line about it rather than the complaints of every other driver.
  if (!namedDriver)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, isSet("WAYLAND_DISPLAY") && isSet("DISPLAY") ? "wayland,x11"
                                      : isSet("WAYLAND_DISPLAY")                   ? "wayland"
                                                                                   : "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    const std::string error = SDL_GetError();
    SDL_Quit();
    return fail("cannot open a window (no display: " + error +
                "): run with --headless, or start it from a desktop session");
  }
  impl.sdlStarted = true;
  // Before any controller is opened, so a pad the player mapped opens as a game controller.
  addPlayerControllerMappings(engine::Application::persistentDataPath());
  impl.bindings.load();
  impl.input.setBindings(&impl.bindings);
  impl.settings.setBindings(&impl.bindings);
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!namedDriver && (driver == "offscreen" || driver == "dummy" || driver == "evdev"))
    return fail(
        "cannot open a window (no display could be reached): run with --headless, or "
        "start it from a desktop session");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  impl.windowChoice.fullscreen = options.fullscreen;
  impl.windowChoice.vsync = options.vsync;
  impl.windowChoice.width =
      std::clamp(options.width, StoredSettings::kMinWidth, StoredSettings::kMaxSize);
  impl.windowChoice.height =
      std::clamp(options.height, StoredSettings::kMinHeight, StoredSettings::kMaxSize);
  // A window larger than the display only costs memory and frame time (the drawing is
  // sized to the window, seen or not): it opens at the largest size the display shows.
  SDL_Rect usable{};
  if (!impl.windowChoice.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      usable.w > 0 && usable.h > 0) {
    int width = std::clamp(impl.windowChoice.width, StoredSettings::kMinWidth,
                           std::max(usable.w, StoredSettings::kMinWidth));
    int height = std::clamp(impl.windowChoice.height, StoredSettings::kMinHeight,
                            std::max(usable.h, StoredSettings::kMinHeight));
    if (width != impl.windowChoice.width || height != impl.windowChoice.height)
      engine::Log::info("a window of " + std::to_string(impl.windowChoice.width) + " x " +
                        std::to_string(impl.windowChoice.height) + " does not fit the display (" +
                        std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                        "); it opens at " + std::to_string(width) + " x " + std::to_string(height));
    impl.windowChoice.width = width;
    impl.windowChoice.height = height;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (impl.windowChoice.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 impl.windowChoice.width, impl.windowChoice.height, flags);
  if (!impl.window)
    return fail(std::string("cannot open a window (") + SDL_GetError() +
                "): run with --headless, or check the display");
  SDL_SetWindowMinimumSize(impl.window, StoredSettings::kMinWidth, StoredSettings::kMinHeight);
  impl.setIcon();
  impl.gl = SDL_GL_CreateContext(impl.window);
  if (!impl.gl)
    return fail(std::string("this display has no OpenGL 3.3 (") + SDL_GetError() +
                "): update the graphics driver (Mesa: libgl1-mesa-dri), or run with --headless");
  if (epoxy_gl_version() < 33)
    return fail(
        "this display's OpenGL is older than 3.3: update the graphics driver (Mesa: "
        "libgl1-mesa-dri), or run with --headless");
  SDL_GL_MakeCurrent(impl.window, impl.gl);
  if (!impl.startImGui(why)) return nullptr;
  impl.applyWindowChoice();
  impl.startLayers();

  std::string soundWhy;
  impl.soundReady = impl.sound.init(options.packagedDir, options.mute, &soundWhy);
  if (!impl.soundReady && !options.mute) engine::Log::info("no sound: " + soundWhy);

  world.addSystem(self.get());
  impl.joined = true;
  return self;
}

std::unique_ptr<FrontEnd> FrontEnd::openOffscreen(engine::World& world,
                                                  const FrontEndOptions& options,
                                                  std::string* why) {
  std::unique_ptr<FrontEnd> self(new FrontEnd(world, options));
  Impl& impl = *self->impl_;
  std::string reason;
  impl.offscreen = OffscreenContext::create(options.width, options.height, &reason);
  if (!impl.offscreen) {
    if (why) *why = "cannot draw off-screen: " + reason;
    return nullptr;
  }
  if (!impl.startImGui(why)) return nullptr;
  impl.followWindowSize();
  impl.startLayers();
  return self;
}

void FrontEnd::drawFrame() {
  if (impl_->window) SDL_GL_MakeCurrent(impl_->window, impl_->gl);
  impl_->drawFrame();
}

bool FrontEnd::screenshot(const std::filesystem::path& file, std::string* why) {
  // What the window shows, the front end's notes included: a script checks the window.
  return impl_->readPicture(file, /*forPicture=*/false, why);
}

FrameTimes FrontEnd::lastFrameTimes() const {
  return impl_->lastFrame;
}

bool FrontEnd::closeRequested() const {
  return impl_->closeRequested;
}

int FrontEnd::frameRate() const {
  if (impl_->options.frameCap > 0) return impl_->options.frameCap;
  int refresh = 60;
  if (impl_->window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      refresh = mode.refresh_rate;
    // Sleeping to the refresh rate on top of the swap's own wait would now and then miss a
    // refresh and halve the frame rate for a frame.
    const bool shown = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) == 0;
    if (shown && SDL_GL_GetSwapInterval() != 0) return refresh * 2;
  }
  return refresh;
}

void FrontEnd::beginFrame(double realSeconds) {
  impl_->lastRealSeconds = realSeconds;
  if (!impl_->window) return;
  impl_->meter.begin();
  impl_->followGlTiming();
  if (impl_->timingGl) resetGlCallTotals();
  impl_->pollEvents();
  // Time behind a minimised window is not play time (the ads' pacing counts only that).
  engine::Application::setShown((SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) == 0);
}

void FrontEnd::present() {
  Impl& impl = *impl_;
  // Frames run only to get somewhere (a replay seeking) are not drawn.
  if (!impl.window || !impl.world.drawn()) return;
  // A minimised window has nothing to draw into; the game and its sound go on.
  int width = 0, height = 0;
  impl.drawableSize(width, height);
  if (width > 0 && height > 0 && !(SDL_GetWindowFlags(impl.window) & SDL_WINDOW_MINIMIZED)) {
    SDL_GL_MakeCurrent(impl.window, impl.gl);
    if (impl.screenshotAsked) {
      impl.screenshotAsked = false;
      impl.takeScreenshot();
    }
    impl.drawFrame();
    const Impl::Clock::time_point swapStart = Impl::Clock::now();
    SDL_GL_SwapWindow(impl.window);
    impl.meter.addSwap(std::chrono::duration<double>(Impl::Clock::now() - swapStart).count());
    // The menu's pictures are of no use to the next scene, and its load (every level of a
    // mode at once) is when the game's memory peaks.
    if (impl.uiReady && impl.world.sceneLoadPending()) impl.ui->releasePictures();
  }
  if (impl.soundReady) impl.sound.update(impl.world, impl.lastRealSeconds);
  if (impl.meter.begun()) {
    impl.lastFrame = impl.meter.end(impl.timingGl ? glCallTotals().seconds : 0);
    impl.fps.add(impl.meter.endedAt(), impl.lastFrame);
  }
}

}  // namespace frontend
