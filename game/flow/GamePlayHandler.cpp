#include "game/flow/GamePlayHandler.h"

bool GamePlayHandler::isnextClick = false;
bool GamePlayHandler::tfunction = false;

SKYWAY_COMPONENT(GamePlayHandler, engine::Component) {
  t.staticField("isnextClick", &GamePlayHandler::isnextClick, "left the level with \"next\"");
  t.staticField("tfunction", &GamePlayHandler::tfunction, "the settings drawer is open");
}
