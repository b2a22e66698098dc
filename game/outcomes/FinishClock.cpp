#include "game/outcomes/FinishClock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/Store.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/DriveHud.h"
#include "game/outcomes/Medals.h"
#include "game/outcomes/ParTime.h"

using engine::Store;

std::string FinishClock::bestTimeKey(int mode, int level) {
  return "best_time_" + std::to_string(mode) + "_" + std::to_string(level);
}

std::string FinishClock::formatTime(float seconds, int decimals) {
  if (!std::isfinite(seconds) || seconds < 0) return decimals > 0 ? "-:--.-" : "-:--";
  // Rounded once, as a whole count of the smallest unit shown, so 59.96 reads 1:00.0.
  double scale = decimals > 0 ? 10 : 1;
  long long units = std::llround(static_cast<double>(seconds) * scale);
  long long wholeSeconds = units / static_cast<long long>(scale);
  char out[48];
  if (decimals > 0)
    std::snprintf(out, sizeof out, "%lld:%02lld.%lld", wholeSeconds / 60, wholeSeconds % 60,
                  units % 10);
  else
    std::snprintf(out, sizeof out, "%lld:%02lld", wholeSeconds / 60, wholeSeconds % 60);
  return out;
}

void FinishClock::update() {
  if (stopped || !drivingControls || !drivingControls->activeInHierarchy()) return;
  elapsed += engine::Time::deltaTime();
}

void FinishClock::onTriggerEnter(engine::Collider& other) {
  // The same test as the finish itself: only the player's car ends the drive, and only its
  // first entry counts.
  if (stopped || !other.compareTag(engine::tags::kPlayer)) return;
  stopped = true;
  showTimes();
}

void FinishClock::showTimes() {
  int mode = Store::getInt(store_keys::kMode);
  int level = Store::getInt(store_keys::kLevelNumber);
  std::string key = bestTimeKey(mode, level);
  float best = Store::getFloat(key);
  // 0 is what the store gives for a level never finished; a drive without any time on the
  // clock (the car placed at the finish) sets no record.
  bool record = elapsed > 0 && (!(best > 0) || elapsed < best);
  if (record) {
    Store::setFloat(key, elapsed);
    best = elapsed;
  }
  // The splits of a new best run; and of any finished drive while none are kept (a best
  // time from before the splits were kept would leave the HUD without a split for good).
  if (hud && (record || hud->bestSplits.empty())) hud->keepSplits();
  if (timeText) timeText->text = "Time " + formatTime(elapsed, 1);
  auto* par = static_cast<ParTime*>(
      gameObject().world().findComponent(ParTime::staticType(), /*activeOnly=*/true));
  if (parText) parText->text = "Par " + formatTime(par && par->seconds > 0 ? par->seconds : -1, 0);
  if (bestText) bestText->text = "Best " + formatTime(best > 0 ? best : -1, 1);
  if (newBest) newBest->setActive(record);
  showMedal(mode, level, par);
}

void FinishClock::showMedal(int mode, int level, const ParTime* par) {
  float times[4] = {0, par ? par->bronze : 0, par ? par->silver : 0, par ? par->gold : 0};
  medal = medals::medalFor(elapsed, times[medals::kGold], times[medals::kSilver],
                           times[medals::kBronze]);
  medals::raise(mode, level, medal);
  if (medalText) {
    medalText->text = medal ? std::string(medals::name(medal)) + " MEDAL" : "NO MEDAL";
    const float* c = medals::colour(medal);
    medalText->color.assign(c, c + 4);
  }
  if (nextMedalText) {
    // The next medal up is the one to drive for; a level without medal times shows none.
    int next = medal + 1;
    bool shown = next <= medals::kGold && times[next] > 0;
    nextMedalText->text =
        shown ? std::string(medals::name(next)) + " " + formatTime(times[next], 1) : "";
    if (shown) {
      const float* c = medals::colour(next);
      nextMedalText->color.assign(c, c + 4);
    }
  }
}

SKYWAY_COMPONENT(FinishClock, engine::Component) {
  t.field("drivingControls", &FinishClock::drivingControls,
          "the driving controls: the clock runs while they are shown");
  t.field("timeText", &FinishClock::timeText, "the complete panel's time label");
  t.field("parText", &FinishClock::parText, "the complete panel's par label");
  t.field("bestText", &FinishClock::bestText, "the complete panel's best time label");
  t.field("newBest", &FinishClock::newBest, "shown when this drive set a new best time");
  t.field("medalText", &FinishClock::medalText, "the complete panel's medal label");
  t.field("nextMedalText", &FinishClock::nextMedalText,
          "the complete panel's label of the next medal up and its time (empty after gold)");
  t.field("hud", &FinishClock::hud,
          "the driving HUD, told to keep its splits of a new best run (or of a finish while it has "
          "none)");
  t.field("elapsed", &FinishClock::elapsed, "game time driven so far, s");
  t.field("stopped", &FinishClock::stopped,
          "the finish has been reached; the clock no longer runs");
  t.field("medal", &FinishClock::medal,
          "the medal this drive earned (0 none, 1 bronze, 2 silver, 3 gold)");
}
