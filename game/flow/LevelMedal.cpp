/*
 * Looks up the medal kept for one mode and level whenever its object is enabled, then sets the
 * disc's tint, the letter and the visibility of both from that one value.
 */
#include "game/flow/LevelMedal.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/Text.h"
#include "game/outcomes/Medals.h"

void LevelMedal::onEnable() {
  shown = medals::kept(mode, level);
  const float* c = medals::colour(shown);
  if (auto* disc = gameObject().getComponent<engine::Image>()) {
    // Four floats are read for medal 0 too, since the copy precedes the hiding.
    disc->color.assign(c, c + 4);
    disc->setEnabled(shown > 0);
  }
  if (auto* letter = gameObject().getComponent<engine::Text>()) {
    letter->text = std::string(medals::name(shown)).substr(0, 1);
    letter->setEnabled(shown > 0);
  }
}

SKYWAY_COMPONENT(LevelMedal, engine::Component) {
  t.field("mode", &LevelMedal::mode, "the level's mode (0 Ramps .. 4 Multi)");
  t.field("level", &LevelMedal::level, "the level's number in its mode, from 0");
  t.field("shown", &LevelMedal::shown,
          "the medal shown (0 none, 1 bronze, 2 silver, 3 gold), read from the store");
}
