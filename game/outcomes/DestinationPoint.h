#pragma once

#include "engine/core/Component.h"
#include "engine/scene/anim/Animator.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"

/// The finish volume at the end of every level's track. A "Player" collider entering it
/// takes the wheel away, switches to the finish camera and effects, pays the finish award
/// and, after the completion delay, shows the complete panel, pauses and mutes the game and
/// unlocks the next level of the mode. The first finish also starts `Ddelay`, the
/// three-stage bonus count (time, stunts, bonus) over the completion panel, which pays
/// further coins: it ticks as the bars fill and rings a coin at each payment, with the
/// sound up again for it, and its total stays in view for a moment before the completion
/// panel comes back.
class DestinationPoint : public engine::Component {
  SKYWAY_COMPONENT_DECL(DestinationPoint)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // DestinationPoint.cpp.
  engine::Ref<engine::GameObject> ParkingBar;
  engine::Ref<engine::GameObject> CompletePanel;
  engine::Ref<engine::GameObject> rcpanel;
  engine::Ref<engine::GameObject> PointsPanel;
  engine::Ref<engine::GameObject> addloading;
  engine::Ref<engine::Slider> PBar;
  engine::Ref<engine::Slider> TimeSlider;
  engine::Ref<engine::Slider> BonusSlider;
  engine::Ref<engine::Slider> StuntsSlider;

 private:
  bool unlockL = true;
  bool bslider = false;
  bool tslider = false;
  bool sslider = false;
  /// The bonus count has been started by a finish (it runs once per finish object).
  bool countStarted_ = false;

 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> rccam;
  engine::Ref<engine::GameObject> bikecam;
  engine::Ref<engine::GameObject> finalCam;
  engine::Ref<engine::GameObject> shashka;
  engine::Ref<engine::GameObject> Particlesnewwaly;
  engine::Ref<engine::Text> BBonusText;
  engine::Ref<engine::Text> SStuntsText;
  engine::Ref<engine::Text> TTimeText;
  engine::Ref<engine::Text> cashEarned;
  int Timer = 0;
  int bonuser = 0;
  int stunter = 0;
  int dumpingvalue = 0;
  int cashnmber = 300;
  engine::Ref<engine::GameObject> winsound;
  engine::Ref<engine::AudioSource> countSound;
  float totalSeconds = 2.5f;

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
  /// Keeps the count's total in view for `totalSeconds` of real time, then completes again.
  engine::Routine showTotal();
  /// Takes the loading veil away after 5 seconds of game time.
  engine::Routine loadinghide();

 private:
  struct CountStage;
  void advance(const CountStage& stage);
  void recordProgress();
  void ring(const char* clip);

  /// The listener's volume when the completion muted the game, given back to the count.
  float drivingVolume_ = 1;
  /// The last value whose tick was heard, so a bar ticks once every few units.
  int ticked_ = 0;
};
