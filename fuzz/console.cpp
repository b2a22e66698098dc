// Whole scripts: the input as a script run through the automation console on a small scene
// with a field of every kind. A frame budget (FuzzFrameBudget) ends scripts that would run
// frames for long; every line either answers or prints one error line.
#include <sstream>

#include "FuzzSupport.h"
#include "engine/console/AutomationConsole.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Registers the component types a scene may name, once modules do that explicitly.
  fuzzing::prepare();
  engine::World world;
  world.setBuildList({"Console_Unit", "Console_Other"});
  world.setSceneFolder(fuzzing::sceneFolder());
  std::string why;
  if (!world.loadSceneNow("Console_Unit", &why)) __builtin_trap();
  fuzzing::addFrameBudget(world);
  std::ostringstream out;
  engine::AutomationConsole console(world, out);
  std::istringstream script(fuzzing::asText(data, size));
  console.run(script);
  return 0;
}
