#include "game/flow/GamePlayHandler.h"

#include "engine/vehicles/DrivingButtons.h"

bool GamePlayHandler::isnextClick = false;
bool GamePlayHandler::tfunction = false;

namespace {
// Changing the camera or the control type on the driving buttons closes the settings
// drawer's flag without touching its animator, so the next toggle opens it again.
[[maybe_unused]] const bool drawerFlagFollowsDrivingButtons =
    (engine::vehicles::DrivingButtons::addControlChangeListener(
         [] { GamePlayHandler::tfunction = false; }),
     true);
}  // namespace

SKYWAY_COMPONENT(GamePlayHandler, engine::Component) {
  t.staticField("isnextClick", &GamePlayHandler::isnextClick, "left the level with \"next\"");
  t.staticField("tfunction", &GamePlayHandler::tfunction, "the settings drawer is open");
}
