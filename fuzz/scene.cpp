// Scene files: the bytes of a scene file, loaded the way the game loads a scene by name
// (read, parsed, built, brought to life), then a few frames so the values read reach the
// components and the physics that use them.
#include "FuzzSupport.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Registers the component types a scene may name, once modules do that explicitly.
  fuzzing::prepare();
  const std::filesystem::path folder =
      fuzzing::writeScratchFile("scenes", "Fuzz_Input.json", data, size);
  engine::World world;
  world.setBuildList({"Fuzz_Input"});
  world.setSceneFolder(folder);
  std::string why;
  if (!world.loadSceneNow("Fuzz_Input", &why)) return 0;
  for (int frame = 0; frame < 3 && !world.quitRequested(); ++frame) world.runFrame(1.0 / 60);
  return 0;
}
