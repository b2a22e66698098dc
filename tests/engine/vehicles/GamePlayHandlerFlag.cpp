// The engine tests do not link the game library, yet the on-screen driving buttons clear the
// gameplay controller's settings-drawer flag. This weak stand-in gives them that flag here;
// wherever the game library is linked its own definition wins.
#include "game/flow/GamePlayHandler.h"

__attribute__((weak)) bool GamePlayHandler::tfunction = false;
