/*
 * Turns the on-screen buttons into held flags for gas, brake, steering and handbrake, and handles
 * the clicks for camera view, look-back and control type. The Down and Up operations set pressed_,
 * and refresh combines that with the pointer's position, so either source can hold a control.
 * Refresh runs on every update and right after a press, a release, a disable or a control-type
 * change. Two static lists are shared by the instances: one of every constructed object, for
 * anyInScene, and one of weak pointers filled on enabling, for shown.
 */
#include "packages/vehicles/DrivingButtons.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Text.h"
#include "packages/vehicles/ChaseCamera.h"

namespace engine::vehicles {

namespace {
// Weak, because a world that is torn down does not disable its components first.
std::vector<std::weak_ptr<Component>>& registry() {
  static std::vector<std::weak_ptr<Component>> list;
  return list;
}
}  // namespace

namespace {
// Every instance, so hidden controls that never woke (their panel off since the load) count.
std::vector<const DrivingButtons*>& instances() {
  // Raw pointers suffice here because the constructor adds each instance and the destructor takes
  // it out again.
  static std::vector<const DrivingButtons*> all;
  return all;
}
}  // namespace

DrivingButtons::DrivingButtons() {
  instances().push_back(this);
}

DrivingButtons::~DrivingButtons() {
  std::erase(instances(), this);
}

bool DrivingButtons::anyInScene() {
  const World* world = World::currentOrNull();
  return std::any_of(instances().begin(), instances().end(), [world](const DrivingButtons* b) {
    // Destroyed instances are ruled out before their object is asked for its world. With no
    // current world nothing matches and the answer is false.
    return !b->isDestroyed() && &b->gameObject().world() == world;
  });
}

std::vector<DrivingButtons*> DrivingButtons::shown() {
  auto& list = registry();
  // Entries that never went through onDisable are dropped here, on each call.
  std::erase_if(list, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->isDestroyed();
  });
  std::vector<DrivingButtons*> out;
  for (const auto& w : list)
    if (auto c = w.lock(); c && c->isActiveAndEnabled())
      out.push_back(static_cast<DrivingButtons*>(c.get()));
  return out;
}

void DrivingButtons::onEnable() {
  registry().push_back(weak_from_this());
  // The chase camera may come on after the controls in the same frame; the first update
  // writes the captions once it is there.
  captionsWritten_ = writeCaptions();
}

void DrivingButtons::onDisable() {
  auto& list = registry();
  // An expired entry locks to null, which never equals this, so it stays until shown clears it
  // out.
  std::erase_if(list, [this](const std::weak_ptr<Component>& w) { return w.lock().get() == this; });
  // A hidden panel cannot be let go of, so nothing it held stays held.
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  // Clearing pressed_ alone would leave the public flags at their old values.
  refresh();
}

void DrivingButtons::GasDown() {
  press(kGas, true);
}
void DrivingButtons::GasUp() {
  press(kGas, false);
}
void DrivingButtons::BrakeDown() {
  press(kBrake, true);
}
void DrivingButtons::BrakeUp() {
  press(kBrake, false);
}
void DrivingButtons::LeftDown() {
  press(kLeft, true);
}
void DrivingButtons::LeftUp() {
  press(kLeft, false);
}
void DrivingButtons::RightDown() {
  press(kRight, true);
}
void DrivingButtons::RightUp() {
  press(kRight, false);
}
void DrivingButtons::HandbrakeDown() {
  press(kHandbrake, true);
}
void DrivingButtons::HandbrakeUp() {
  press(kHandbrake, false);
}

// Refreshing at once lets the flags follow the operation without waiting for the next update.
void DrivingButtons::press(Held which, bool down) {
  pressed_[which] = down;
  refresh();
}

void DrivingButtons::update() {
  refresh();
  // Tried again each update until it succeeds; after that only the clicks and a new enabling
  // rewrite the captions.
  if (!captionsWritten_) captionsWritten_ = writeCaptions();
}

void DrivingButtons::refresh() {
  // The pointer is read once, so all five areas are tested against the same sample.
  bool pointer = Input::pointerHeld();
  Vector2 at = Input::pointerPosition();
  auto held = [&](Held which, const Ref<RectTransform>& area) {
    // A press counts without any area set, and it lasts until its Up operation even if the pointer
    // slides off the button.
    if (pressed_[which]) return true;
    RectTransform* r = area.get();
    // The hierarchy check keeps an area on a hidden panel from reacting to a pointer held over it.
    return pointer && r && r->gameObject().activeInHierarchy() && r->contains(at);
  };
  gas = held(kGas, gasArea);
  brake = held(kBrake, brakeArea);
  left = held(kLeft, leftArea);
  right = held(kRight, rightArea);
  handbrake = held(kHandbrake, handbrakeArea);
}

namespace {
std::vector<std::function<void()>>& controlChangeListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}
}  // namespace

void DrivingButtons::addControlChangeListener(std::function<void()> listener) {
  // Listeners are only ever added, and run in the order they were added, so whatever one captures
  // must stay valid as long as clicks can come.
  controlChangeListeners().push_back(std::move(listener));
}

void DrivingButtons::notifyControlChange() {
  for (auto& listener : controlChangeListeners()) listener();
}

namespace {
ChaseCamera* chaseCamera() {
  // Looked up by name at each use rather than stored, so no pointer to a camera is kept from one
  // call to the next.
  GameObject* o = GameObject::find(ChaseCamera::kObjectName);
  return o ? o->getComponent<ChaseCamera>() : nullptr;
}

void writeCaption(const Ref<GameObject>& caption, const std::string& value) {
  if (GameObject* o = caption.get())
    if (auto* text = o->getComponent<Text>()) text->text = value;
}
}  // namespace

void DrivingButtons::ChangeCamera() {
  // Listeners run first, and run even when there is no chase camera to change.
  notifyControlChange();
  if (ChaseCamera* camera = chaseCamera()) camera->nextView();
  // Written after the step so that the caption shows the new view.
  writeCaptions();
}

void DrivingButtons::LookBack() {
  notifyControlChange();
  if (ChaseCamera* camera = chaseCamera()) camera->lookBack = !camera->lookBack;
  writeCaptions();
}

void DrivingButtons::ChangeControlType() {
  notifyControlChange();
  int count = static_cast<int>(controlPanels.size());
  // Wraps round: with 3 panels, type 2 goes to 0. Anything below 0 counts as -1 and so also goes
  // to 0, and without panels the type is 0.
  controlType = count > 0 ? (std::max(controlType, -1) + 1) % count : 0;
  // The old panel is about to be hidden, so the Up operation of a button held on it may not come.
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  refresh();
  showPanel();
  writeCaptions();
}

bool DrivingButtons::writeCaptions() {
  // A type without a name leaves its caption as it was.
  if (controlType >= 0 && controlType < static_cast<int>(controlTypeNames.size()))
    writeCaption(controlTypeCaption, controlTypeNames[static_cast<size_t>(controlType)]);
  // With neither camera caption set there is nothing to wait for, so true ends the retries in
  // update.
  if (!cameraCaption.get() && !lookBackCaption.get()) return true;
  const ChaseCamera* camera = chaseCamera();
  if (!camera) return false;
  const int views = static_cast<int>(camera->views.size());
  // The view is shown counting from 1 and kept within the list: view 0 of 3 reads "VIEW 1/3". An
  // empty list leaves the caption alone.
  if (views > 0)
    writeCaption(cameraCaption, "VIEW " +
                                    std::to_string(std::clamp(camera->view, 0, views - 1) + 1) +
                                    "/" + std::to_string(views));
  // The caption names what the next click will do, not the direction in use.
  writeCaption(lookBackCaption, camera->lookBack ? "LOOK AHEAD" : "LOOK BACK");
  return true;
}

// Empty entries are skipped, and a controlType outside the list hides every panel.
void DrivingButtons::showPanel() {
  for (size_t i = 0; i < controlPanels.size(); ++i)
    if (GameObject* panel = controlPanels[i].get())
      panel->setActive(static_cast<int>(i) == controlType);
}

// Fields and operations are registered under these strings, apart from the C++ names, so renaming
// a member does not by itself change the name it is registered under.
SKYWAY_COMPONENT(DrivingButtons, engine::Component) {
  t.field("gasArea", &DrivingButtons::gasArea,
          "gas button area, held under the pointer (none: press/release operations only)");
  t.field("brakeArea", &DrivingButtons::brakeArea, "brake / reverse button area");
  t.field("leftArea", &DrivingButtons::leftArea, "steer-left button area");
  t.field("rightArea", &DrivingButtons::rightArea, "steer-right button area");
  t.field("handbrakeArea", &DrivingButtons::handbrakeArea, "handbrake button area");
  t.field("controlPanels", &DrivingButtons::controlPanels,
          "one panel per control type; the one of controlType is shown, the others hidden");
  t.field("controlType", &DrivingButtons::controlType,
          "control type in use, index into controlPanels");
  t.field("controlTypeNames", &DrivingButtons::controlTypeNames,
          "name of each control type, shown on controlTypeCaption");
  t.field("cameraCaption", &DrivingButtons::cameraCaption,
          "camera button's caption, an object with a UI text (none: nothing written)");
  t.field("lookBackCaption", &DrivingButtons::lookBackCaption,
          "look-back button's caption, an object with a UI text (none: nothing written)");
  t.field("controlTypeCaption", &DrivingButtons::controlTypeCaption,
          "control-type button's caption, an object with a UI text (none: nothing written)");
  // These five are results of refresh, so a value written from outside lasts only until the next
  // one.
  t.field("gas", &DrivingButtons::gas, "gas held");
  t.field("brake", &DrivingButtons::brake, "brake held");
  t.field("left", &DrivingButtons::left, "steer left held");
  t.field("right", &DrivingButtons::right, "steer right held");
  t.field("handbrake", &DrivingButtons::handbrake, "handbrake held");
  t.operation("GasDown", &DrivingButtons::GasDown);
  t.operation("GasUp", &DrivingButtons::GasUp);
  t.operation("BrakeDown", &DrivingButtons::BrakeDown);
  t.operation("BrakeUp", &DrivingButtons::BrakeUp);
  t.operation("LeftDown", &DrivingButtons::LeftDown);
  t.operation("LeftUp", &DrivingButtons::LeftUp);
  t.operation("RightDown", &DrivingButtons::RightDown);
  t.operation("RightUp", &DrivingButtons::RightUp);
  t.operation("HandbrakeDown", &DrivingButtons::HandbrakeDown);
  t.operation("HandbrakeUp", &DrivingButtons::HandbrakeUp);
  t.operation("ChangeCamera", &DrivingButtons::ChangeCamera);
  t.operation("LookBack", &DrivingButtons::LookBack);
  t.operation("ChangeControlType", &DrivingButtons::ChangeControlType);
}

}  // namespace engine::vehicles
