#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace fuzzing {

/// Every fuzz target calls this first, once per input. Component types register themselves
/// today because the libraries are linked whole; once each module has a registration call,
/// those calls belong here (once per process), and nowhere else in the targets.
void prepare();

/// The input as text, bytes as they are (zeros included).
std::string asText(const std::uint8_t* data, std::size_t size);

/// The folder of the console tests' scenes, which the console targets share: Console_Unit
/// holds a ConsoleGadget, a test component with a field of every kind, and UI objects;
/// Console_Other is the scene to load.
std::filesystem::path sceneFolder();

/// A private scratch folder for this process, made on first use and kept until it ends;
/// targets that must go through a file put it here, never into the tree.
const std::filesystem::path& scratchFolder();

/// Writes the input as the file `name` in the scratch folder's `folder` (made when missing)
/// and returns that folder.
std::filesystem::path writeScratchFile(const std::string& folder, const std::string& name,
                                       const std::uint8_t* data, std::size_t size);

/// Keeps a fuzzed script from running frames without end: after kFrameBudget frames, or as
/// soon as a script switches it off, it asks the game to quit, which ends every frame
/// command and the script. It lives on an object kept through scene loads.
class FuzzFrameBudget : public engine::Component {
  SKYWAY_COMPONENT_DECL(FuzzFrameBudget)

 public:
  /// Frames one input may run in all.
  static constexpr int kFrameBudget = 120;
  void update() override;
  void onDisable() override;

 private:
  /// Frames run so far; no field, so no script can reset it.
  int framesRun_ = 0;
};

/// Adds the frame budget to the world on an object that scene loads keep.
void addFrameBudget(engine::World& world);

}  // namespace fuzzing
