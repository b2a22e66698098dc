#include "game/GameRegistration.h"

#include "engine/vehicles/DrivingButtons.h"
#include "game/flow/CountDown.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/LoadSceneOnStart.h"
#include "game/flow/MainMenuHandler.h"

namespace game {

void registerTypes() {
  // One line per component type the game's scene files may name.
  CountDown::staticType();
  GamePlayHandler::staticType();
  LoadSceneOnStart::staticType();
  MainMenuHandler::staticType();

  static const bool hooked = [] {
    // Changing the camera or the control type on the driving buttons closes the settings
    // drawer's flag without touching its animator, so the next toggle opens it again.
    engine::vehicles::DrivingButtons::addControlChangeListener(
        [] { GamePlayHandler::tfunction = false; });
    return true;
  }();
  (void)hooked;
}

}  // namespace game
