#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ui/Text.h"

namespace testing_support {

/// A test-only component with one field of every kind the console prints, a static flag,
/// operations for `call` and `click`, and a way to switch its panel on after some updates.
class ConsoleGadget : public engine::Component {
  SKYWAY_COMPONENT_DECL(ConsoleGadget)

 public:
  /// A counter the operations raise.
  int count = 0;
  /// A speed, m/s.
  float speed = 1.5f;
  /// A switch.
  bool armed = false;
  /// A text.
  std::string label;
  /// A panel object.
  engine::Ref<engine::GameObject> panel;
  /// Level buttons; entries may be null.
  std::vector<engine::Ref<engine::GameObject>> levels;
  /// A text label component.
  engine::Ref<engine::Text> caption;
  /// A list of numbers.
  std::vector<int> scores;
  /// Update calls so far.
  int updates = 0;
  /// The update (1-based) on which `panel` is switched on; 0: never.
  int revealAtUpdate = 0;
  /// A process-wide flag.
  static bool flag;

  void update() override;
  void Bump() { Add(1); }
  /// Raises the counter, stopping at the ends of the int range (scripts may pass any int).
  void Add(int amount) {
    count = static_cast<int>(std::clamp<long long>(static_cast<long long>(count) + amount,
                                                   std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
  }
  /// Writes the counter to the store under "gadget", as progress is saved.
  void Save();
  /// Raises the counter by 100 one frame after it starts.
  engine::Routine Later();
};

}  // namespace testing_support
