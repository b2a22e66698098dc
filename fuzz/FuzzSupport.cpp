/*
 * Gives the fuzz targets a common starting state, a scratch folder and a limit on frames.
 * prepare() resets process-wide log, store, input and gadget state, so that one input does not
 * colour the next. The frame budget is a component that asks the current world to quit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "ConsoleGadget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/services/Store.h"
#include "game/GameRegistration.h"

namespace fuzzing {

void prepare() {
  // Every module's types, as the game registers them (each list runs once).
  game::registerEveryModule();
  testing_support::ConsoleGadget::staticType();
  FuzzFrameBudget::staticType();
  engine::Log::setEchoToStandardError(false);
  engine::Log::takeRecent();
  engine::Store::resetMemory();
  engine::Input::reset();
  testing_support::ConsoleGadget::flag = false;
}

std::string asText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::filesystem::path sceneFolder() {
  return SKYWAY_TEST_DATA "/console/unit";
}

const std::filesystem::path& scratchFolder() {
  // Never destroyed, so the clean-up at exit can still read it.
  static const std::filesystem::path* folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/skyway-fuzz-XXXXXX";
    // mkdtemp writes the real name over the X's in `pattern`, which is why the same string becomes
    // the folder's path below.
    if (!mkdtemp(pattern.data())) std::abort();
    // Gone when the run ends normally; a crash leaves it for a look at what was written.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return new std::filesystem::path(pattern);
  }();
  return *folder;
}

std::filesystem::path writeScratchFile(const std::string& folder, const std::string& name,
                                       const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = scratchFolder() / folder;
  std::filesystem::create_directories(path);
  // Truncated, so 10 bytes written after an input of 200 leave a file of 10. The stream closes on
  // return, before the caller opens the file.
  std::ofstream file(path / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

namespace {
void endRun() {
  // With no current world there is nothing to stop, and the call does nothing.
  if (engine::World* world = engine::World::currentOrNull()) world->requestQuit();
}
}  // namespace

void FuzzFrameBudget::update() {
  // Counted before the comparison, so the 120th update asks to quit, and any update after it asks
  // again.
  if (++framesRun_ >= kFrameBudget) endRun();
}

void FuzzFrameBudget::onDisable() {
  endRun();
}

void addFrameBudget(engine::World& world) {
  engine::GameObject* keeper = world.createObject("FuzzFrameBudget");
  keeper->addComponent<FuzzFrameBudget>();
  world.dontDestroyOnLoad(keeper);
}

SKYWAY_COMPONENT(FuzzFrameBudget, engine::Component) {}

}  // namespace fuzzing
