#include "game/flow/CountDown.h"

#include "engine/core/NumberParser.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void CountDown::start() {
  StartingPanel->setActive(true);
  audio->setEnabled(true);
}

void CountDown::update() {
  timeLeft -= 0.7f * engine::Time::deltaTime();
  // Rounded in 64 bits, held within them: a count of three billion shows as itself, not
  // wrapped to a negative 32-bit number.
  text->text = engine::mathf::formatInt(engine::NumberParser::saturatingRound(timeLeft));
  if (timeLeft < 1) {
    text->fontSize = 100;
    text->text = "GO";
    // Asked again every frame until the first call switches the component off; the later
    // calls only repeat the same ending (and set the time scale to 1 once more).
    invoke("Timer", 1);
  }
}

void CountDown::Timer() {
  audio->setEnabled(false);
  text->gameObject().setActive(false);
  StartingPanel->setActive(false);
  engine::Time::setTimeScale(1);
  setEnabled(false);
}

SKYWAY_COMPONENT(CountDown, engine::Component) {
  t.field("timeLeft", &CountDown::timeLeft,
          "the count, falling while the component runs (count units, 0.7 per second)");
  t.field("audio", &CountDown::audio, "the countdown sound; enabled at start, disabled at the end");
  t.field("StartingPanel", &CountDown::StartingPanel,
          "the start panel; shown at start, hidden at the end");
  t.field("text", &CountDown::text, "the count display; its object is hidden at the end");
  t.operation("Timer", &CountDown::Timer);
}
