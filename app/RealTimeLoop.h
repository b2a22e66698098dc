#pragma once

#include <functional>

namespace engine {
class World;
}

namespace app {

/// Runs frames in real time until the game quits, `stop` (when given) says so, or the
/// process is asked to stop (Ctrl+C, SIGTERM). `framesPerSecond` (asked before each frame;
/// none: 60) is the most frames it runs per second.
void runRealTime(engine::World& world, const std::function<int()>& framesPerSecond = {},
                 const std::function<bool()>& stop = {});

}  // namespace app
