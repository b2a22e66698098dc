#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

/// Records every lifecycle hook it receives into a shared journal, as "name:hook".
class Probe : public engine::Component {
  SKYWAY_COMPONENT_DECL(Probe)

 public:
  static std::vector<std::string>& journal();

  /// Label written in the journal.
  std::string label = "probe";
  /// Another object, for reference tests.
  engine::Ref<engine::GameObject> other;
  /// A list of objects, for list tests.
  std::vector<engine::Ref<engine::GameObject>> others;
  /// Counts update calls.
  int updates = 0;
  /// Counts fixed-update calls.
  int fixedUpdates = 0;
  /// A number for console and copy tests.
  float speed = 1.5f;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixedUpdates; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Ping() { note("Ping"); }

 private:
  void note(const char* hook) { journal().push_back(label + ":" + hook); }
};

/// A component without any ticking hook.
class Quiet : public engine::Component {
  SKYWAY_COMPONENT_DECL(Quiet)
};

}  // namespace testing_support
