#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// Sits on the player's car beside the car package's vehicle controller and reacts to the
/// marker volumes along the tracks by their tags: stunt sections with slow motion and a
/// cinematic camera, flags with a points-added display, effect markers, a marker that brings
/// a second car in, and three lift markers that move the car up. It drives no wheels.
class player_Car : public engine::Component {
  SKYWAY_COMPONENT_DECL(player_Car)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in player_Car.cpp.
  engine::Ref<engine::GameObject> Player_Car_Camera;
  engine::Ref<engine::GameObject> stunt_point_One;
  engine::Ref<engine::GameObject> NewShashka;
  engine::Ref<engine::GameObject> Particle;
  engine::Ref<engine::GameObject> Flag;
  engine::Ref<engine::GameObject> PointsAdded;
  engine::Ref<engine::GameObject> stunt_point_two;

  /// Time scale during a stunt section.
  static constexpr float kStuntTimeScale = 0.4f;
  /// How long the points-added display stays after a flag, s of scaled time.
  static constexpr float kFlagShowTime = 0.5f;
  /// Length of each leg of the `Onesec` routines, s of scaled time.
  static constexpr float kOnesecLeg = 0.65f;

  /// Which stunt camera point is used next: 0 `stunt_point_One`, 1 `stunt_point_two`, 2 none.
  int stuntPoint() const { return switcher; }
  /// A stunt section is in progress (the stunt camera moves).
  bool inStunt() const { return checker; }

  /// Hides the remembered flag and the points-added display (called by name after a flag).
  void FlagOff();
  /// Writes the stunt point in use to the log; changes nothing.
  void changeCameraPosition();
  /// Steps the stunt point to 1, 2 and back to 0, 0.65 s apart (started by the scene).
  engine::Routine Onesec();
  /// Second leg of `Onesec`: waits, sets the stunt point to 2 and starts `Onesec2`.
  engine::Routine Onesec1();
  /// Last leg of `Onesec`: waits and sets the stunt point back to 0.
  engine::Routine Onesec2();

  void onEnable() override;
  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void beginStunt();
  void endStunt();
  void switchOnSecondCar();
  void showFlag(engine::GameObject& flag);
  void lift(float up, float along);

  int switcher = 0;
  bool checker = false;
};
