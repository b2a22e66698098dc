/*
 * Turns on-screen controls into the flags gas, brake, left, right and handbrake. A control is held
 * while a Down has come without its Up, or while the pointer is held inside its rectangle;
 * refresh() combines the two after each press and in each update(). One process-wide list tracks
 * enabled instances for shown(), another tracks all constructed ones for anyInScene(). Changing
 * the camera or the control type tells the listeners first.
 */
#include "engine/vehicles/DrivingButtons.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicles/ChaseCamera.h"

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
  static std::vector<const DrivingButtons*> all;
  // Raw pointers work here because the destructor takes its own entry out, so none outlives its
  // object.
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
  // Without a current world this is null, which no instance's world address equals, so the answer
  // is false.
  const World* world = World::currentOrNull();
  return std::any_of(instances().begin(), instances().end(), [world](const DrivingButtons* b) {
    return !b->isDestroyed() && &b->gameObject().world() == world;
  });
}

std::vector<DrivingButtons*> DrivingButtons::shown() {
  auto& list = registry();
  // Sweeps out components that went away without onDisable(), which is the only other place that
  // removes entries.
  std::erase_if(list, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->isDestroyed();
  });
  std::vector<DrivingButtons*> out;
  for (const auto& w : list)
    if (auto c = w.lock(); c && c->isActiveAndEnabled())
      out.push_back(static_cast<DrivingButtons*>(c.get()));
  // The locks taken in the loop have ended, so these pointers keep nothing alive: use them at once
  // and do not store them.
  return out;
}

void DrivingButtons::onEnable() {
  registry().push_back(weak_from_this());
}

void DrivingButtons::onDisable() {
  auto& list = registry();
  // An expired entry locks to null and never matches this, so it stays until shown() sweeps it.
  std::erase_if(list, [this](const std::weak_ptr<Component>& w) { return w.lock().get() == this; });
  // A hidden panel cannot be let go of, so nothing it held stays held.
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  // Passes the cleared presses on to the public flags now, without waiting for an update().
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

void DrivingButtons::press(Held which, bool down) {
  pressed_[which] = down;
  // The flags change within the event itself. After an Up, a flag still stays on if the pointer is
  // held inside that control's rectangle.
  refresh();
}

void DrivingButtons::update() {
  refresh();
}

void DrivingButtons::refresh() {
  bool pointer = Input::pointerHeld();
  Vector2 at = Input::pointerPosition();
  auto held = [&](Held which, const Ref<RectTransform>& area) {
    // A press by event counts without a look at the pointer, so a control with no rectangle still
    // works.
    if (pressed_[which]) return true;
    RectTransform* r = area.get();
    // No Down is needed here: a held pointer that slides into the rectangle presses the control,
    // and sliding out releases it.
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
  // Nothing takes a listener out again, so whatever it captures must stay valid as long as
  // notifications can come.
  controlChangeListeners().push_back(std::move(listener));
}

void DrivingButtons::notifyControlChange() {
  // Runs them in the order added. A listener must not add another from inside its call, because
  // growing the vector would invalidate this loop's iterators.
  for (auto& listener : controlChangeListeners()) listener();
}

void DrivingButtons::ChangeCamera() {
  notifyControlChange();
  if (GameObject* o = GameObject::find(ChaseCamera::kObjectName))
    if (auto* camera = o->getComponent<ChaseCamera>()) camera->nextView();
}

void DrivingButtons::ChangeControlType() {
  notifyControlChange();
  int count = static_cast<int>(controlPanels.size());
  // With 3 panels, type 2 gives (2 + 1) % 3 = 0; any negative type also gives 0.
  controlType = count > 0 ? (std::max(controlType, -1) + 1) % count : 0;
  // A press begun on the panel about to be hidden could otherwise stay held with no Up to end it.
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  refresh();
  showPanel();
}

void DrivingButtons::showPanel() {
  // An empty slot keeps its index, so when controlType lands on it the other panels are all off.
  for (size_t i = 0; i < controlPanels.size(); ++i)
    if (GameObject* panel = controlPanels[i].get())
      panel->setActive(static_cast<int>(i) == controlType);
}

SKYWAY_COMPONENT(DrivingButtons, engine::Component) {
  t.field("gasArea", &DrivingButtons::gasArea, "gas button rectangle");
  t.field("brakeArea", &DrivingButtons::brakeArea, "brake button rectangle");
  t.field("leftArea", &DrivingButtons::leftArea, "steer-left button rectangle");
  t.field("rightArea", &DrivingButtons::rightArea, "steer-right button rectangle");
  t.field("handbrakeArea", &DrivingButtons::handbrakeArea, "handbrake button rectangle");
  t.field("controlPanels", &DrivingButtons::controlPanels, "one panel per control type");
  t.field("controlType", &DrivingButtons::controlType, "control type in use");
  t.field("gas", &DrivingButtons::gas, "gas held");
  t.field("brake", &DrivingButtons::brake, "brake held");
  t.field("left", &DrivingButtons::left, "steer left held");
  t.field("right", &DrivingButtons::right, "steer right held");
  t.field("handbrake", &DrivingButtons::handbrake, "handbrake held");
  // Bind Down and Up in pairs: a Down alone holds its control until the component is disabled or
  // the control type changes.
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
  t.operation("ChangeControlType", &DrivingButtons::ChangeControlType);
}

}  // namespace engine::vehicles
