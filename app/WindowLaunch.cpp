/*
 * Merges the command line with the stored window settings into the options a window is opened
 * with.
 */
#include "app/WindowLaunch.h"

#include "frontend/window/StoredSettings.h"

namespace app {

frontend::FrontEndOptions windowOptions(const LaunchOptions& options,
                                        const std::filesystem::path& packagedDir) {
  const frontend::WindowChoice stored = frontend::StoredSettings::window();
  frontend::FrontEndOptions window;
  // A given value wins: --width 800 over a stored 1280 gives 800. The frame cap, mute and
  // frame-rate overlay below come from the command line alone.
  window.width = options.width.value_or(stored.width);
  window.height = options.height.value_or(stored.height);
  window.fullscreen = options.fullscreen.value_or(stored.fullscreen);
  window.vsync = options.vsync.value_or(stored.vsync);
  window.frameCap = options.fpsCap;
  window.mute = options.mute;
  window.showFps = options.showFps;
  window.packagedDir = packagedDir;
  return window;
}

}  // namespace app
