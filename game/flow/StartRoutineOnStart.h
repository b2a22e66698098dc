#pragma once

#include <string>

#include "engine/core/Component.h"

/// Starts a named routine of a component on another object when its own scene starts, so a
/// scene decides which of its timed sequences run from the beginning (the gameplay scene
/// takes its loading veil away this way).
class StartRoutineOnStart : public engine::Component {
  SKYWAY_COMPONENT_DECL(StartRoutineOnStart)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // StartRoutineOnStart.cpp.
  engine::Ref<engine::GameObject> target;
  std::string component;
  std::string routine;

  void start() override;
};
