#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine
class controlHub;

/// What a pointer event carries to the touch controls' handlers.
struct BikePointerEvent {
  /// Pointer position, screen pixels from the bottom-left.
  engine::Vector2 position;
  /// Camera the press was seen through (none for an overlay canvas).
  engine::Camera* pressEventCamera = nullptr;
  /// The object under the pointer.
  engine::GameObject* pointerEnter = nullptr;
};

/// On-screen touch controls for the motorbike: a right stick (throttle, brake, steering), a
/// left stick (rider weight) and buttons named by their objects. It writes the input hub on
/// "gameScenario" only on pointer events, so a value stays there until the next drag or
/// release.
class mobileControls : public engine::Component {
  SKYWAY_COMPONENT_DECL(mobileControls)

 public:
  /// Left-stick drags count only below this height, screen pixels from the bottom.
  static constexpr float kLeftStickTop = 170;

  // Scene fields: each one's doc, unit included, is its string in the table in mobileControls.cpp.
  engine::Ref<engine::Image> bgImgJoyRight;
  engine::Ref<engine::Image> bgImgJoyLeft;

  /// A pointer dragged over this object or a child: both sticks follow it where it counts.
  void OnDrag(const BikePointerEvent& event);
  /// A pointer went down on this object or a child: the button under it acts.
  void OnPointerDown(const BikePointerEvent& event);
  /// A pointer was released: every stick and hub value goes back to rest.
  void OnPointerUp(const BikePointerEvent& event);

  /// Right stick value (x sideways, z forward, y 0), length at most 1.
  engine::Vector3 stickValue() const { return inputVector; }
  /// Left stick value, same form.
  engine::Vector3 stickValueLeft() const { return inputVectorLeft; }

  void start() override;
  /// Turns the engine's pointer into press, drag and release events on this control.
  void readInput() override;

 private:
  /// Moves one stick from a pointer position; false when the conversion is not possible.
  bool moveStick(const engine::Ref<engine::Image>& background, engine::Image* knob,
                 engine::Vector2 screenPosition, engine::Vector3& value);
  /// The deepest active object of this control under the screen point, or nullptr.
  engine::GameObject* objectUnder(engine::Vector2 screenPoint) const;

  engine::Ref<engine::Image> joystickImg;
  engine::Ref<engine::Image> joystickImgLeft;
  engine::Vector3 inputVector;
  engine::Vector3 inputVectorLeft;
  engine::Ref<engine::GameObject> ctrlHub;
  engine::Ref<controlHub> outsideControls;
  /// A press on this control is held (drags and the release belong to it).
  bool pressed_ = false;
  /// Pointer position of the last event, screen pixels.
  engine::Vector2 lastPointer_;
};
