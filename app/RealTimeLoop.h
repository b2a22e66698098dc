#pragma once

#include <functional>

namespace engine {
class World;
}

namespace app {

/// Runs frames in real time, `framesPerSecond` of them at most, until the game quits,
/// `stop` (when given) says so, or the process is asked to stop (Ctrl+C, SIGTERM).
void runRealTime(engine::World& world, int framesPerSecond = 60,
                 const std::function<bool()>& stop = {});

}  // namespace app
