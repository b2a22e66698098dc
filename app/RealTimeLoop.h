#pragma once

namespace engine {
class World;
}

namespace app {

/// Runs frames in real time at 60 per second until the game quits or the process is asked
/// to stop (Ctrl+C, SIGTERM).
void runRealTime(engine::World& world);

}  // namespace app
