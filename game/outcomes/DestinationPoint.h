#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

/// The finish volume at the end of every level's track. A "Player" collider entering it
/// takes the wheel away, switches to the finish camera and effects, pays the finish award
/// and, after the completion delay, shows the complete panel, pauses and mutes the game and
/// unlocks the next level of the mode. The first finish also starts `Ddelay`, the
/// three-stage bonus count (time, stunts, bonus) over the completion panel, which pays
/// further coins.
class DestinationPoint : public engine::Component {
  SKYWAY_COMPONENT_DECL(DestinationPoint)

 public:
  /// Parking bar display; hidden when a collider leaves the finish volume.
  engine::Ref<engine::GameObject> ParkingBar;
  /// The level-complete panel.
  engine::Ref<engine::GameObject> CompletePanel;
  /// The in-play driving controls panel; hidden at the finish.
  engine::Ref<engine::GameObject> rcpanel;
  /// The bonus-count panel.
  engine::Ref<engine::GameObject> PointsPanel;
  /// Loading veil; hidden by `loadinghide`.
  engine::Ref<engine::GameObject> addloading;
  /// Parking bar value (bar units); reset to 0 when a collider leaves.
  engine::Ref<engine::Slider> PBar;
  /// Time bar of the bonus count (bar units; its maximum must reach 100).
  engine::Ref<engine::Slider> TimeSlider;
  /// Bonus bar of the bonus count (bar units; its maximum must reach 49).
  engine::Ref<engine::Slider> BonusSlider;
  /// Stunts bar of the bonus count (bar units; its maximum must reach 149).
  engine::Ref<engine::Slider> StuntsSlider;

 private:
  /// Progress may still be recorded; cleared by the first completion.
  bool unlockL = true;
  /// The bonus stage of the count runs.
  bool bslider = false;
  /// The time stage of the count runs.
  bool tslider = false;
  /// The stunts stage of the count runs.
  bool sslider = false;
  /// The bonus count has been started by a finish (it runs once per finish object).
  bool countStarted_ = false;

 public:
  /// Finish animator with the boolean parameters "cal" and "Paint".
  engine::Ref<engine::Animator> anim;
  /// The car-follow camera; switched off at the finish.
  engine::Ref<engine::GameObject> rccam;
  /// A second camera reference, kept for the scene; not read here.
  engine::Ref<engine::GameObject> bikecam;
  /// The finish camera; switched on at the finish.
  engine::Ref<engine::GameObject> finalCam;
  /// Finish effect; switched on at the finish.
  engine::Ref<engine::GameObject> shashka;
  /// Finish effect; switched on at the finish.
  engine::Ref<engine::GameObject> Particlesnewwaly;
  /// Label of the bonus bar ("+N").
  engine::Ref<engine::Text> BBonusText;
  /// Label of the stunts bar ("+N").
  engine::Ref<engine::Text> SStuntsText;
  /// Label of the time bar ("+N").
  engine::Ref<engine::Text> TTimeText;
  /// Total of the count, shown when it ends (coins).
  engine::Ref<engine::Text> cashEarned;
  /// Target of the time bar, drawn at start from 20..100 (bar units).
  int Timer = 0;
  /// Target of the bonus bar, drawn at start from 10..49 (bar units).
  int bonuser = 0;
  /// Target of the stunts bar, drawn at start from 30..149 (bar units).
  int stunter = 0;
  /// Current bar value truncated toward zero; the coins paid when a stage ends.
  int dumpingvalue = 0;
  /// Running total shown on `cashEarned` (coins).
  int cashnmber = 300;
  /// Win sound source object; switched on at the finish.
  engine::Ref<engine::GameObject> winsound;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  /// Completion: the delay (none after an enemy fail), the complete panel, pause, mute and
  /// the progress record, which happens once per finish object.
  engine::Routine completed();
  /// Opens the points panel over the completion 8 seconds of real time after the finish and
  /// starts the count, which runs in real time as the game stands stopped.
  engine::Routine Ddelay();
  /// Takes the loading veil away after 5 seconds of game time.
  engine::Routine loadinghide();

 private:
  struct CountStage;
  void advance(const CountStage& stage);
  void recordProgress();
};
