#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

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

/// The folder of the targets' own scenes (one small scene with a component of every field
/// kind, see FuzzProbe).
std::filesystem::path sceneFolder();

/// A private scratch folder for this process, made on first use and kept until it ends;
/// targets that must go through a file put it here, never into the tree.
const std::filesystem::path& scratchFolder();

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

/// A component with a field of every kind the console reads and writes, and operations to
/// call.
class FuzzProbe : public engine::Component {
  SKYWAY_COMPONENT_DECL(FuzzProbe)

 public:
  /// A counter the operations raise.
  int count = 0;
  /// A speed, m/s.
  float speed = 1.5f;
  /// A switch.
  bool armed = false;
  /// A text.
  std::string label;
  /// An offset, m.
  engine::Vector3 offset;
  /// A panel object.
  engine::Ref<engine::GameObject> panel;
  /// Level buttons; entries may be null.
  std::vector<engine::Ref<engine::GameObject>> levels;
  /// A text label component.
  engine::Ref<engine::Text> caption;
  /// A list of numbers.
  std::vector<int> scores;
  /// A process-wide flag.
  static bool flag;

  void Bump() { ++count; }
  /// Raises the counter by `amount`, stopping at the ends of the integer range.
  void Add(int amount);
  /// Raises the counter one frame after it starts.
  engine::Routine Later();
};

}  // namespace fuzzing
