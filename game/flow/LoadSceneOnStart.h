#pragma once

#include "engine/core/Component.h"

/// Loads another scene as soon as its own scene starts. The first screen uses it to go on
/// to the main menu until the consent and splash screens take that over.
class LoadSceneOnStart : public engine::Component {
  SKYWAY_COMPONENT_DECL(LoadSceneOnStart)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // LoadSceneOnStart.cpp.
  int buildIndex = 1;

  void start() override;
};
