#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace engine::vehicles {

/// The on-screen driving controls. Gas, brake, left, right and handbrake count as held
/// between their Down and Up operations (bound to the buttons' press and release) or while
/// the pointer is held on their rectangle. Camera change, look-back and control-type change
/// are clicks; each closes the gameplay settings drawer's flag and writes what is in use now
/// on its button's caption. While a scene has driving controls, hiding
/// them (switching their object off) also stops the keyboard and gamepad.
class DrivingButtons : public engine::Component {
  SKYWAY_COMPONENT_DECL(DrivingButtons)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in DrivingButtons.cpp.
  Ref<RectTransform> gasArea;
  Ref<RectTransform> brakeArea;
  Ref<RectTransform> leftArea;
  Ref<RectTransform> rightArea;
  Ref<RectTransform> handbrakeArea;
  std::vector<Ref<GameObject>> controlPanels;
  int controlType = 0;
  std::vector<std::string> controlTypeNames;
  Ref<GameObject> cameraCaption, lookBackCaption, controlTypeCaption;

  bool gas = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  bool handbrake = false;

  void GasDown();
  void GasUp();
  void BrakeDown();
  void BrakeUp();
  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  void HandbrakeDown();
  void HandbrakeUp();
  /// Next view of the chase camera.
  void ChangeCamera();
  /// Turns the chase camera round to look back at what follows the car, or ahead again.
  void LookBack();
  /// Next control type: shows its panel and lets go of every held button.
  void ChangeControlType();

  /// Registers what runs whenever the player changes the camera or the control type; the
  /// game closes its settings drawer's flag there.
  static void addControlChangeListener(std::function<void()> listener);

  /// The controls running now (enabled on an active object), in the order they came up.
  static std::vector<DrivingButtons*> shown();
  /// The current scene holds driving controls at all, shown or hidden.
  static bool anyInScene();

  DrivingButtons();
  ~DrivingButtons() override;

  /// Re-reads the held state from the operations and the pointer.
  void refresh();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  enum Held { kGas, kBrake, kLeft, kRight, kHandbrake, kHeldCount };
  void press(Held which, bool down);
  static void notifyControlChange();
  void showPanel();
  /// Writes the captions; false while there is no chase camera to read the view from.
  bool writeCaptions();
  bool pressed_[kHeldCount] = {};
  bool captionsWritten_ = false;
};

}  // namespace engine::vehicles
