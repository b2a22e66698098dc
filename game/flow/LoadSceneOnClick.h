#pragma once

#include <string>

#include "engine/core/Component.h"

/// Loads a scene by name when its bound UI control calls `load`. The main menu's
/// motorbike button uses it: the menu's own handler knows only the car game's scenes.
class LoadSceneOnClick : public engine::Component {
  SKYWAY_COMPONENT_DECL(LoadSceneOnClick)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // LoadSceneOnClick.cpp.
  std::string sceneName;

  /// Asks for the scene; it replaces the current one when the frame ends.
  void load();
};
