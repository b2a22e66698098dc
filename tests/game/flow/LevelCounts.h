#pragma once

namespace flow_tests {

/// Levels of each mode in the packaged game, in mode order.
inline constexpr int kLevelCounts[] = {25, 20, 6, 4, 12};

}  // namespace flow_tests
