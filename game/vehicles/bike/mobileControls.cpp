/*
 * Turns one pointer into stick values and button requests for the input hub. readInput() sorts the
 * pointer's state into press, drag and release; a press on a stick is handled as a drag at once,
 * and a press on a button writes just that button's part. Drags and the release count only after a
 * press that began on this control, which pressed_ remembers between frames. start() has to run
 * first, since it finds the hub and the knobs.
 */
#include "game/vehicles/bike/mobileControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/input/Input.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"

using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::RectTransform;
using engine::Ref;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

namespace {
/// The image on the first child of the background: the stick's knob.
Ref<Image> knobOf(const Ref<Image>& background) {
  // The knob must stay the first child in the scene; without a background or an image the result
  // is empty, and placeKnob() then does nothing.
  engine::Transform* child = background ? background->transform().child(0) : nullptr;
  return Ref<Image>::fromRaw(child ? child->gameObject().getComponent<Image>() : nullptr);
}

void placeKnob(Image* knob, Vector2 at) {
  if (RectTransform* rect = knob ? knob->getComponent<RectTransform>() : nullptr)
    rect->anchoredPosition = at;
}
}  // namespace

void mobileControls::start() {
  outsideControls = bike::findControlHub(ctrlHub, "mobileControls");
  joystickImg = knobOf(bgImgJoyRight);
  joystickImgLeft = knobOf(bgImgJoyLeft);
}

// Local coordinates run from -width to 0 and from 0 to height. On a background 100 wide and high,
// the middle (-50, 50) gives (0, 0), and the top-left corner (-100, 100) gives (-1, 1), which is
// cut to length 1, about (-0.71, 0.71). The knob is drawn from the shortened value, so it stays
// within the background's circle even when the pointer leaves it.
bool mobileControls::moveStick(const Ref<Image>& background, Image* knob, Vector2 screenPosition,
                               Vector3& value) {
  RectTransform* rect = background ? background->getComponent<RectTransform>() : nullptr;
  if (!rect) return false;
  Vector2 p = rect->screenPointToLocal(screenPosition);
  p.x /= rect->width;
  p.y /= rect->height;
  // The pivot sits at the background's bottom-right corner, so its middle reads as zero.
  value = Vector3{2 * p.x + 1, 0, 2 * p.y - 1};
  if (value.magnitude() > 1) value = value.normalized();
  placeKnob(knob, {value.x * rect->width / 2, value.z * rect->height / 2});
  return true;
}

void mobileControls::OnDrag(const BikePointerEvent& event) {
  controlHub* hub = outsideControls.get();
  Vector2 at = event.position;
  float halfWidth = static_cast<float>(Screen::width() / 2);
  // Only the stick that moved speaks: the other keeps what it (or the keyboard) wrote.
  BikeInput next;
  unsigned parts = 0;
  // The half of the screen picks the stick, so at most one moves per event. A pointer exactly in
  // the middle moves neither, and `parts` stays 0, which makes the write change nothing.
  if (at.x > halfWidth && moveStick(bgImgJoyRight, joystickImg.get(), at, inputVector)) {
    next.Vertical = inputVector.z;
    next.Horizontal = inputVector.x;
    parts |= BikeInput::kThrottleSteer;
  }
  if (at.x < halfWidth && at.y < kLeftStickTop &&
      moveStick(bgImgJoyLeft, joystickImgLeft.get(), at, inputVectorLeft)) {
    next.VerticalMassShift = inputVectorLeft.z;
    next.HorizontalMassShift = inputVectorLeft.x;
    parts |= BikeInput::kRiderWeight;
  }
  if (hub) hub->write(next, parts);
}

void mobileControls::OnPointerDown(const BikePointerEvent& event) {
  const std::string name = event.pointerEnter ? event.pointerEnter->name() : std::string();
  if (name == "Stick") {
    OnDrag(event);
    return;
  }
  controlHub* hub = outsideControls.get();
  if (!hub) return;
  // Each button raises its request (or flips the assist), held until a step has read it.
  static constexpr struct {
    const char* name;
    unsigned part;
  } kButtons[] = {{"Button_X", BikeInput::kRearBrake},
                  {"Button_R", BikeInput::kRestart},
                  {"Button_Rf", BikeInput::kFullRestart},
                  {"Button_E", BikeInput::kAssist},
                  {"Button_rev", BikeInput::kReverse}};
  BikeInput next;
  // Every request is set here, but the write below passes a single part, so only the pressed
  // button's value reaches the hub.
  next.rearBrakeOn = next.restartBike = next.fullRestartBike = next.reverse = true;
  // The assist is a toggle, so its new value comes from what the hub holds now, whichever source
  // wrote it last.
  next.ESPMode = !hub->ESPMode;
  for (const auto& button : kButtons)
    if (name == button.name) hub->write(next, button.part);
}

void mobileControls::OnPointerUp(const BikePointerEvent&) {
  // Both sticks are reset, whichever was held, and before the hub check, so the knobs return to
  // the middle even without a hub.
  inputVector = {};
  inputVectorLeft = {};
  placeKnob(joystickImg.get(), {});
  placeKnob(joystickImgLeft.get(), {});
  controlHub* hub = outsideControls.get();
  if (!hub) return;
  // Everything back to rest but the assist. A quick tap lets go before a physics step has
  // read the press: the hub keeps the request until one has.
  hub->write(BikeInput{}, BikeInput::kAll & ~BikeInput::kAssist);
}

GameObject* mobileControls::objectUnder(Vector2 screenPoint) const {
  // Depth-first, later siblings drawn on top: the last hit is the one the player sees.
  GameObject* found = nullptr;
  auto visit = [&](auto&& self, engine::Transform& t) -> void {
    GameObject& o = t.gameObject();
    // An inactive object hides its whole branch, so buttons below it cannot be hit.
    if (!o.activeInHierarchy()) return;
    if (auto* rect = o.getComponent<RectTransform>(); rect && rect->contains(screenPoint))
      found = &o;
    // Children are searched even when the parent's own rectangle misses the point, so a button
    // reaching outside its parent is still found.
    for (engine::Transform* child : t.children()) self(self, *child);
  };
  visit(visit, transform());
  return found;
}

void mobileControls::readInput() {
  BikePointerEvent event{Input::pointerPosition(), engine::Camera::main(), nullptr};
  if (Input::pointerPressed()) {
    event.pointerEnter = objectUnder(event.position);
    // A press that hits nothing here leaves this false, so sliding onto the control later does not
    // start a drag.
    pressed_ = event.pointerEnter != nullptr;
    lastPointer_ = event.position;
    if (pressed_) OnPointerDown(event);
    return;
  }
  if (!pressed_) return;
  // A pointer no longer held also ends the press, so a stick cannot stay deflected when no release
  // was reported.
  if (Input::pointerReleased() || !Input::pointerHeld()) {
    pressed_ = false;
    event.pointerEnter = objectUnder(event.position);
    OnPointerUp(event);
    return;
  }
  // A finger held still sends nothing; the hub simply keeps the last value.
  if (event.position.x != lastPointer_.x || event.position.y != lastPointer_.y) {
    lastPointer_ = event.position;
    event.pointerEnter = objectUnder(event.position);
    OnDrag(event);
  }
}

SKYWAY_COMPONENT(mobileControls, engine::Component) {
  t.field("bgImgJoyRight", &mobileControls::bgImgJoyRight,
          "right stick background (throttle, brake, steering), pivot at its bottom-right corner");
  t.field("bgImgJoyLeft", &mobileControls::bgImgJoyLeft,
          "left stick background (rider weight), pivot at its bottom-right corner");
  t.field("joystickImg", &mobileControls::joystickImg,
          "right knob: image on the first child of bgImgJoyRight, found at start");
  t.field("joystickImgLeft", &mobileControls::joystickImgLeft,
          "left knob: image on the first child of bgImgJoyLeft, found at start");
  t.field("inputVector", &mobileControls::inputVector,
          "right stick value (x sideways, z forward, y 0), length at most 1");
  t.field("inputVectorLeft", &mobileControls::inputVectorLeft,
          "left stick value (x sideways, z forward), length at most 1");
  t.field("ctrlHub", &mobileControls::ctrlHub, "the \"gameScenario\" object, found at start");
  t.field("outsideControls", &mobileControls::outsideControls,
          "the input hub written on pointer events, found at start");
}
