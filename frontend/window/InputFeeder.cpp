/*
 * Turns SDL events into the keys, axes and pointer of engine::Input. handle() names the key or
 * button, asks the bindings which engine keys that name presses, and records them under the
 * source; a key stays down while holders_ still lists a source for it. Stick and trigger readings
 * are kept per pad and merged into two axes. beginBatch() has to come before a frame's events,
 * because it sends the releases held back and forgets which keys went down in the last batch.
 */
#include "frontend/window/InputFeeder.h"

#include <cmath>
#include <iterator>

#include "engine/core/input/Input.h"
#include "engine/scene/ui/RectTransform.h"
#include "frontend/window/KeyMapping.h"

namespace frontend {
namespace {

// The static object lives until the program ends, so bindings_ can point at it and is not null
// even after setBindings(nullptr).
const InputBindings& defaultBindings() {
  static const InputBindings defaults;
  return defaults;
}
/// How far the right stick goes before it counts as the lean key.
constexpr float kRightStickKey = 0.5f;

std::string padSource(SDL_JoystickID id) {
  return "pad:" + std::to_string(id);
}

}  // namespace

int ScreenMapping::logicalWidth() const {
  int width = 0, height = 0;
  engine::Screen::logicalSizeFor(windowWidth, windowHeight, width, height);
  return width;
}

int ScreenMapping::logicalHeight() const {
  int width = 0, height = 0;
  engine::Screen::logicalSizeFor(windowWidth, windowHeight, width, height);
  return height;
}

// One scale serves both axes, and y is flipped because window points count down from the top. With
// a 1920x1080 window and a logical height of 720 the scale is 2/3, so (300, 180) becomes (200,
// 600). A height of 0 gives a scale of 1 instead of a division by zero.
engine::Vector2 ScreenMapping::toLogical(float x, float y) const {
  const float scale = windowHeight > 0
                          ? static_cast<float>(logicalHeight()) / static_cast<float>(windowHeight)
                          : 1.0f;
  return {x * scale, (static_cast<float>(windowHeight) - y) * scale};
}

InputFeeder::InputFeeder() : bindings_(&defaultBindings()) {}

void InputFeeder::setBindings(const InputBindings* bindings) {
  bindings_ = bindings ? bindings : &defaultBindings();
}

// A source already on record is skipped, so the keys of its first press stay there for
// releaseInput() to let go.
void InputFeeder::pressInput(const Source& source, const std::vector<std::string>& keys) {
  if (!pressedBy_.try_emplace(source, keys).second) return;
  for (const std::string& key : keys) press(source, key);
}

void InputFeeder::releaseInput(const Source& source) {
  auto it = pressedBy_.find(source);
  if (it == pressedBy_.end()) return;
  const std::vector<std::string> keys = std::move(it->second);
  pressedBy_.erase(it);
  for (const std::string& key : keys) release(source, key);
}

void InputFeeder::beginBatch() {
  // Cleared first, or release() below would find the keys still listed and hold the same releases
  // back again.
  pressedThisBatch_.clear();
  pointerPressedThisBatch_ = false;
  std::vector<std::pair<Source, std::string>> releases;
  releases.swap(heldBackReleases_);
  for (const auto& [source, key] : releases) release(source, key);
  if (pointerReleaseHeldBack_) {
    pointerReleaseHeldBack_ = false;
    pointerDown_ = false;
    engine::Input::setPointer(pointer_, false);
  }
}

void InputFeeder::press(const Source& source, const std::string& key) {
  if (key.empty()) return;
  holders_[key].insert(source);
  pressedThisBatch_.insert(key);
  apply(key);
}

void InputFeeder::release(const Source& source, const std::string& key) {
  if (key.empty()) return;
  auto it = holders_.find(key);
  // Ignores a source that does not hold the key, such as a held-back release of a pad that
  // closeController() has let go since.
  if (it == holders_.end() || !it->second.count(source)) return;
  if (pressedThisBatch_.count(key)) {
    heldBackReleases_.emplace_back(source, key);
    return;
  }
  it->second.erase(source);
  apply(key);
}

// Works the key out afresh from its holders. With "up" held by the keyboard and a d-pad, letting
// go of one leaves a holder and the key stays down; when the last one goes, the entry is dropped
// and the key goes up.
void InputFeeder::apply(const std::string& key) {
  auto it = holders_.find(key);
  const bool down = it != holders_.end() && !it->second.empty();
  if (!down && it != holders_.end()) holders_.erase(it);
  engine::Input::setKey(key, down);
}

// Stick events come in a stream while the stick moves, so the wanted state is compared with
// holders_ and just a change becomes a press or a release.
void InputFeeder::setPadKey(const Source& source, const std::string& key, bool down) {
  auto it = holders_.find(key);
  const bool held = it != holders_.end() && it->second.count(source);
  if (down && !held) press(source, key);
  if (!down && held) release(source, key);
}

bool InputFeeder::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::string name = engineKeyFor(event.key.keysym.scancode);
      if (name.empty()) return false;
      const Source source = "key:" + name;
      if (event.type == SDL_KEYDOWN) {
        // Repeats count as used but press nothing. Without the test, a key still held after
        // releaseAll() would press itself again at its next repeat.
        if (!event.key.repeat) pressInput(source, bindings_->keysFor(context_, name));
      } else {
        releaseInput(source);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      pointer_ =
          screen_.toLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      engine::Input::setPointer(pointer_, pointerDown_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      pointer_ =
          screen_.toLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        // A blocked press leaves pointerDown_ false, so its release is turned away below as well.
        if (pointerBlocked_) return false;
        pointerDown_ = true;
        pointerPressedThisBatch_ = true;
        // A second press in the batch cancels the pending release, or beginBatch() would let go of
        // a button that is down again.
        pointerReleaseHeldBack_ = false;
      } else {
        mouseDown_ = false;
        if (!pointerDown_) return false;
        if (pointerPressedThisBatch_) {
          pointerReleaseHeldBack_ = true;  // a click within one frame still reaches the game
          engine::Input::setPointer(pointer_, true);
          return true;
        }
        pointerDown_ = false;
      }
      engine::Input::setPointer(pointer_, pointerDown_);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      openController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      const std::string name = padButtonName(button);
      if (name.empty()) return false;
      const Source source = padSource(event.cbutton.which) + ":" + name;
      if (event.type == SDL_CONTROLLERBUTTONDOWN)
        pressInput(source, bindings_->keysFor(context_, name));
      else
        releaseInput(source);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // A pad not opened yet gets an entry with a null handle here; openController() fills the
      // handle in later.
      Controller& pad = controllers_[event.caxis.which];
      const int raw = event.caxis.value;
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          pad.leftX = stickValue(raw);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          pad.leftY = -stickValue(raw);  // the pad reads down as positive; the game, up
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          pad.rightY = -stickValue(raw);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          pad.leftTrigger = triggerValue(raw);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          pad.rightTrigger = triggerValue(raw);
          break;
        default:
          return false;
      }
      const Source source = padSource(event.caxis.which);
      // These two keys go straight to press() and bypass the bindings. The reading already has its
      // dead zone taken out, so 0.5 is reached at 0.2 + 0.5 * 0.8 = 0.6 of the stick's travel.
      setPadKey(source, "f", pad.rightY >= kRightStickKey);
      setPadKey(source, "v", pad.rightY <= -kRightStickKey);
      updateAxes();
      return true;
    }
    default:
      return false;
  }
}

void InputFeeder::updateAxes() {
  // The pad with the largest reading drives each axis; the stick and the triggers share
  // "Vertical" the same way. A pad at rest hands the axis back to the keyboard.
  float horizontal = 0, vertical = 0;
  for (const auto& [id, pad] : controllers_) {
    if (std::fabs(pad.leftX) > std::fabs(horizontal)) horizontal = pad.leftX;
    // The right trigger counts up and the left one down: 1.0 and 0.2 give 0.8, which beats a stick
    // at 0.3. Both pulled equally cancel out.
    const float triggers = pad.rightTrigger - pad.leftTrigger;
    if (std::fabs(pad.leftY) > std::fabs(vertical)) vertical = pad.leftY;
    if (std::fabs(triggers) > std::fabs(vertical)) vertical = triggers;
  }
  for (const auto& [name, value] : {std::pair<const char*, float>{"Horizontal", horizontal},
                                    std::pair<const char*, float>{"Vertical", vertical}}) {
    // An exact test against 0 works because the dead zones give exactly 0 at rest.
    if (value != 0) {
      engine::Input::holdAxis(name, value);
      heldAxes_.insert(name);
    } else if (heldAxes_.erase(name)) {
      // Reached just when heldAxes_ had the name, so an axis this feeder does not hold is left
      // alone.
      engine::Input::releaseAxis(name);
    }
  }
}

// SDL's "added" event carries a device index, while its other controller events carry the instance
// id, so the id is looked up here to key the map.
void InputFeeder::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  auto [it, added] = controllers_.try_emplace(id);
  if (!added && it->second.handle) {
    SDL_GameControllerClose(handle);  // the same pad announced twice
    return;
  }
  it->second.handle = handle;
}

void InputFeeder::closeController(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  if (it == controllers_.end()) return;
  const Source source = padSource(id);
  // The colon keeps ids apart: "pad:1" matches itself and "pad:1:pad a", but not "pad:10:pad a".
  auto ofThisPad = [&](const Source& held) {
    return held == source || held.compare(0, source.size() + 1, source + ":") == 0;
  };
  // Collected before anything is released, because release() changes holders_ and can erase the
  // entry being walked.
  std::vector<std::pair<Source, std::string>> keys;
  for (const auto& [key, sources] : holders_)
    for (const Source& held : sources)
      if (ofThisPad(held)) keys.emplace_back(held, key);
  for (auto it = pressedBy_.begin(); it != pressedBy_.end();)
    it = ofThisPad(it->first) ? pressedBy_.erase(it) : std::next(it);
  pressedThisBatch_.clear();  // a pad pulled out lets go at once
  for (const auto& [held, key] : keys) release(held, key);
  if (it->second.handle) SDL_GameControllerClose(it->second.handle);
  // The entry has to go before updateAxes(), or the pad's last readings would still drive the
  // axes.
  controllers_.erase(it);
  updateAxes();
}

void InputFeeder::setPointerBlocked(bool blocked) {
  pointerBlocked_ = blocked;
  // A press from the current batch stays down through this call, so the game gets to see it.
  // Another call with true after beginBatch() lets it go.
  if (blocked && pointerDown_ && !pointerPressedThisBatch_) {
    pointerDown_ = false;
    engine::Input::setPointer(pointer_, false);
  }
}

// Writes to engine::Input directly instead of through release(), so nothing is held back for the
// next batch. Emptying pressedBy_ means a key-up that comes later finds no record and does
// nothing.
void InputFeeder::releaseAll() {
  pressedThisBatch_.clear();
  heldBackReleases_.clear();
  for (auto& [key, sources] : holders_) {
    sources.clear();
    engine::Input::setKey(key, false);
  }
  holders_.clear();
  pressedBy_.clear();
  for (const std::string& name : heldAxes_) engine::Input::releaseAxis(name);
  heldAxes_.clear();
  // Zeroes the readings but keeps the open handle; otherwise the next axis event would bring back
  // old values of the pad's other axes.
  for (auto& [id, pad] : controllers_) pad = Controller{pad.handle};
  if (pointerDown_) {
    pointerDown_ = false;
    pointerReleaseHeldBack_ = false;
    engine::Input::setPointer(pointer_, false);
  }
  mouseDown_ = false;
}

}  // namespace frontend
