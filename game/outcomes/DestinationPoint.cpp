#include "game/outcomes/DestinationPoint.h"

#include <array>

#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/ProgressKeys.h"
#include "engine/services/Store.h"
#include "game/flow/StoreKeys.h"
#include "game/flow/StoredCounters.h"
#include "game/outcomes/GCFailScript1.h"
#include "game/outcomes/LevelFailure.h"
#include "packages/vehicles/CarController.h"

using engine::AudioSource;
using engine::Store;
using DP = DestinationPoint;

namespace {

using stored_counters::addSaturated;

void addCoins(int amount) {
  stored_counters::addToKey(store_keys::kCoins, amount);
}

/// The points panel comes this long after the finish, seconds of real time: the completion
/// stops the game's clock, and the count is what the player watches while it is stopped.
constexpr float kCountDelayRealSeconds = 8;
/// A bar ticks once every this many units it fills.
constexpr int kTickUnits = 5;

/// Highest unlocked level index of each mode, indexed by the stored "mode".
const std::array<const char*, 5> kProgressKeys{"compare", "compare2", "compare3", "compare4",
                                               "compare5"};

}  // namespace

/// One stage of the bonus count: its flag, bar, target, fill rate, label and the stage after
/// it (none for the last).
struct DestinationPoint::CountStage {
  bool DP::*flag;
  engine::Ref<engine::Slider> DP::*bar;
  int DP::*target;
  /// Bar units per second of scaled time.
  float rate;
  engine::Ref<engine::Text> DP::*label;
  bool DP::*next;
};

void DestinationPoint::start() {
  Timer = engine::Random::range(20, 101);
  stunter = engine::Random::range(30, 150);
  bonuser = engine::Random::range(10, 50);
}

void DestinationPoint::update() {
  static const std::array<CountStage, 3> kStages{{
      {&DP::tslider, &DP::TimeSlider, &DP::Timer, 40, &DP::TTimeText, &DP::sslider},
      {&DP::sslider, &DP::StuntsSlider, &DP::stunter, 50, &DP::SStuntsText, &DP::bslider},
      {&DP::bslider, &DP::BonusSlider, &DP::bonuser, 40, &DP::BBonusText, nullptr},
  }};
  for (const CountStage& stage : kStages) {
    if (this->*stage.flag) {
      advance(stage);
      return;
    }
  }
}

void DestinationPoint::advance(const CountStage& stage) {
  engine::Slider& bar = *(this->*stage.bar);
  if (bar.value() < static_cast<float>(this->*stage.target)) {
    // Real time: the count runs over the completion panel, with the game stopped.
    bar.setValue(bar.value() + engine::Time::unscaledDeltaTime() * stage.rate);
    // Read back from the slider: its range decides what the label shows and what is paid.
    dumpingvalue = static_cast<int>(bar.value());
    (this->*stage.label)->text = "+" + engine::mathf::formatInt(dumpingvalue);
    if (dumpingvalue >= ticked_ + kTickUnits) {
      ticked_ = dumpingvalue;
      ring("ui_click");
    }
    return;
  }
  this->*stage.flag = false;
  ticked_ = 0;
  ring("coin");
  if (stage.next) {
    this->*stage.next = true;
    addCoins(dumpingvalue);
    cashnmber = addSaturated(cashnmber, dumpingvalue);
    return;
  }
  cashnmber = addSaturated(cashnmber, dumpingvalue);
  cashEarned->text = " " + engine::mathf::formatInt(cashnmber);
  addCoins(dumpingvalue);
  startRoutine("showTotal");
}

void DestinationPoint::ring(const char* clip) {
  if (AudioSource* source = countSound.get()) source->playOneShot(clip);
}

void DestinationPoint::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag(engine::tags::kPlayer)) return;
  // A failed level stays failed: the wreck that rolls on here is not paid.
  if (level_failure::marked()) return;
  engine::vehicles::CarController::stopControl = true;
  anim->setBool("cal", false);
  rccam->setActive(false);
  finalCam->setActive(true);
  shashka->setActive(true);
  winsound->setActive(true);
  rcpanel->setActive(false);
  Particlesnewwaly->setActive(true);
  addCoins(300);
  // No guard against a second entry: each "Player" collider that enters pays again and
  // starts another completion; the progress record still happens only once.
  int level = Store::getInt(store_keys::kLevelNumber);
  if (level >= 5 && level <= 8)
    addCoins(200);
  else if (level >= 9)
    addCoins(700);
  startRoutine("completed");
  // One bonus count per finish, however many colliders of the car come through.
  if (!countStarted_) {
    countStarted_ = true;
    startRoutine("Ddelay");
  }
}

void DestinationPoint::onTriggerExit(engine::Collider&) {
  anim->setBool("Paint", true);
  PBar->setValue(0);
  ParkingBar->setActive(false);
}

engine::Routine DestinationPoint::completed() {
  // After an enemy fail the run is over already; the panel comes at once. So it does when
  // the level is complete already (the end of the bonus count shows the panel again): the
  // game's clock is stopped then and a wait in game time would never end.
  if (!GCFailScript1::isfail && unlockL) co_await engine::waitSeconds(7);
  PointsPanel->setActive(false);
  CompletePanel->setActive(true);
  engine::Time::setTimeScale(0);
  // The player's volume as the drive had it, kept for the bonus count, which is heard over
  // the muted completion (silent still when the player turned the sound off).
  if (unlockL) drivingVolume_ = engine::AudioListener::volume();
  if (unlockL) recordProgress();
  unlockL = false;
  engine::AudioListener::setVolume(0);
  CompletePanel->setActive(true);
}

void DestinationPoint::recordProgress() {
  if (Store::getInt(engine::progress_keys::kFirstLevelFinished) != 1)
    Store::setInt(engine::progress_keys::kFirstLevelFinished, 1);
  stored_counters::addToKey(store_keys::kLevelNumber, 1);
  int mode = Store::getInt(store_keys::kMode);
  if (mode < 0 || mode >= static_cast<int>(kProgressKeys.size())) return;
  const char* key = kProgressKeys[static_cast<size_t>(mode)];
  int reached = Store::getInt(store_keys::kLevelNumber);
  // Replaying an earlier level never takes progress back.
  if (Store::getInt(key) < reached) Store::setInt(key, reached);
}

engine::Routine DestinationPoint::Ddelay() {
  co_await engine::waitRealSeconds(kCountDelayRealSeconds);
  // Over the completion panel, never before it: that would hide the count again.
  co_await engine::waitUntil([this] { return !unlockL; });
  PointsPanel->setActive(true);
  engine::AudioListener::setVolume(drivingVolume_);
  tslider = true;
}

engine::Routine DestinationPoint::showTotal() {
  // Real time: the game stands stopped under the panel.
  co_await engine::waitRealSeconds(totalSeconds);
  startRoutine("completed");
}

engine::Routine DestinationPoint::loadinghide() {
  co_await engine::waitSeconds(5);
  addloading->setActive(false);
}

SKYWAY_COMPONENT(DestinationPoint, engine::Component) {
  t.field("ParkingBar", &DP::ParkingBar,
          "parking bar display; hidden when a collider leaves the finish volume");
  t.field("CompletePanel", &DP::CompletePanel, "the level-complete panel");
  t.field("rcpanel", &DP::rcpanel, "the in-play driving controls panel; hidden at the finish");
  t.field("PointsPanel", &DP::PointsPanel, "the bonus-count panel");
  t.field("addloading", &DP::addloading, "loading veil; hidden by loadinghide");
  t.field("PBar", &DP::PBar, "parking bar value (bar units); reset to 0 when a collider leaves");
  t.field("TimeSlider", &DP::TimeSlider,
          "time bar of the bonus count (bar units; its maximum must reach 100)");
  t.field("BonusSlider", &DP::BonusSlider,
          "bonus bar of the bonus count (bar units; its maximum must reach 49)");
  t.field("StuntsSlider", &DP::StuntsSlider,
          "stunts bar of the bonus count (bar units; its maximum must reach 149)");
  t.field("unlockL", &DP::unlockL,
          "progress may still be recorded; cleared by the first completion");
  t.field("bslider", &DP::bslider, "the bonus stage of the count runs");
  t.field("tslider", &DP::tslider, "the time stage of the count runs");
  t.field("sslider", &DP::sslider, "the stunts stage of the count runs");
  t.field("anim", &DP::anim, "finish animator with the boolean parameters \"cal\" and \"Paint\"");
  t.field("rccam", &DP::rccam, "the car-follow camera; switched off at the finish");
  t.field("bikecam", &DP::bikecam, "a second camera reference, kept for the scene; not read here");
  t.field("finalCam", &DP::finalCam, "the finish camera; switched on at the finish");
  t.field("shashka", &DP::shashka, "finish effect; switched on at the finish");
  t.field("Particlesnewwaly", &DP::Particlesnewwaly, "finish effect; switched on at the finish");
  t.field("BBonusText", &DP::BBonusText, "label of the bonus bar (\"+N\")");
  t.field("SStuntsText", &DP::SStuntsText, "label of the stunts bar (\"+N\")");
  t.field("TTimeText", &DP::TTimeText, "label of the time bar (\"+N\")");
  t.field("cashEarned", &DP::cashEarned, "label of the count's total, shown when it ends (coins)");
  t.field("Timer", &DP::Timer, "target of the time bar, drawn at start from 20..100 (bar units)");
  t.field("bonuser", &DP::bonuser,
          "target of the bonus bar, drawn at start from 10..49 (bar units)");
  t.field("stunter", &DP::stunter,
          "target of the stunts bar, drawn at start from 30..149 (bar units)");
  t.field("dumpingvalue", &DP::dumpingvalue,
          "current bar value truncated toward zero; the coins paid when a stage ends");
  t.field("cashnmber", &DP::cashnmber, "count total, coins");
  t.field("winsound", &DP::winsound, "win sound source object; switched on at the finish");
  t.field("countSound", &DP::countSound,
          "the bonus count's source: a tick as a bar fills, a coin at each payment");
  t.field("totalSeconds", &DP::totalSeconds,
          "how long the count's total stays in view before the completion comes back, real s");
  t.routine("completed", &DP::completed);
  t.routine("Ddelay", &DP::Ddelay);
  t.routine("showTotal", &DP::showTotal);
  t.routine("loadinghide", &DP::loadinghide);
}
