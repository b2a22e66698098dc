#pragma once

#include <string>

#include "engine/core/Component.h"

/// Names the folder prefix of the packaged SDK files: stores `gameid` under "GameId".
class GameId : public engine::Component {
  SKYWAY_COMPONENT_DECL(GameId)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in GameId.cpp.
  std::string gameid;

  void awake() override;

  /// The stored "GameId" as it may go into a packaged file path: an id holding a path
  /// separator or a NUL would lead out of the packaged folder, so it is logged and
  /// read as empty.
  static std::string storedId();
};
