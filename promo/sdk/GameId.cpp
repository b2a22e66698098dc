/*
 * Stores the scene's id on awake and checks it only when it is read back, so an unsuitable id is
 * stored but reaches callers as empty.
 */
#include "promo/sdk/GameId.h"

#include "engine/core/Log.h"
#include "engine/services/Store.h"

void GameId::awake() {
  engine::Log::info(gameid);
  engine::Store::setString("GameId", gameid);
}

std::string GameId::storedId() {
  std::string id = engine::Store::getString("GameId");
  // The length 3 keeps the NUL in the set; without it the text would end after the backslash.
  if (id.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    engine::Log::error("GameId holds a path separator; the packaged files are read without it");
    return {};
  }
  return id;
}

SKYWAY_COMPONENT(GameId, engine::Component) {
  t.field("gameid", &GameId::gameid, "folder prefix of the packaged SDK files");
}
