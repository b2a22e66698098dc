#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ConsoleGadget.h"
#include "engine/console/AutomationConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/services/Store.h"
#include "support/ProcessState.h"

namespace testing_support {

/// One console line and what it prints, for tables of cases.
struct Case {
  const char* line;
  const char* printed;
};

/// The test scene's gadget, which the commands act on.
inline ConsoleGadget& gadget(engine::World& world) {
  return *world.findObject("Gadget")->getComponent<ConsoleGadget>();
}

/// A world with the console test scene loaded (first frame not run) and a console on it.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    test::resetProcessState();
    world.setBuildList({"Console_Unit", "Console_Other"});
    world.setSceneFolder(SKYWAY_TEST_DATA "/console/unit");
    std::string why;
    EXPECT_TRUE(world.loadSceneNow("Console_Unit", &why)) << why;
    engine::Log::takeRecent();
  }

  /// Runs the script lines and returns what they printed.
  std::string run(const std::string& script) {
    std::istringstream in(script);
    console.run(in);
    std::string printed = out.str();
    out.str("");
    return printed;
  }

  engine::World world;
  std::ostringstream out;
  engine::AutomationConsole console{world, out};
};

}  // namespace testing_support
