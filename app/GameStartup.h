#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/LaunchOptions.h"

namespace engine {
class KeyValueStore;
class World;
class WorldSystem;
}  // namespace engine

namespace app {

/// What the running game holds besides the world. Declare it before the world: the
/// world's components may still write progress while they are destroyed. Its end saves
/// what the store still holds back.
class RunningGame {
 public:
  RunningGame();
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  /// The progress database, attached to engine::Store.
  std::unique_ptr<engine::KeyValueStore> store;
  /// Tries the progress writes kept back by a locked file again at the start of each frame.
  std::unique_ptr<engine::WorldSystem> pendingSaves;
};

/// `$XDG_DATA_HOME/skyway-stunts`, else `~/.local/share/skyway-stunts`; empty with a
/// reason when no home folder is known.
std::filesystem::path defaultDataDir(std::string* why);
/// The installed packaged data beside the executable (`<prefix>/share/skyway` for
/// `<prefix>/bin/skyway`) when there is one, else the source tree's assets.
std::filesystem::path defaultPackagedDir();

/// Starts the game: folders, settings, log file, progress store, build list, seed and the
/// first scene (loaded, its first frame not yet run). False with a one-line reason.
/// `beforeFirstScene` (when given) runs once everything but the scene is ready, so that a
/// window that cannot open fails before any scene object has started.
bool startGame(engine::World& world, const LaunchOptions& options, RunningGame& game,
               std::string* why,
               const std::function<bool(std::string* why)>& beforeFirstScene = {});

}  // namespace app
