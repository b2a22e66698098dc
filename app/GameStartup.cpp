/*
 * Finds the game's folders and brings up its services in the order they depend on each other.
 * startGame checks the packaged folder, makes the data folder, then opens the log and the progress
 * store inside it, and only then hands the world its scenes and seed. The first step that fails
 * puts its reason in `why` and ends the start. The store and its retry system stay in RunningGame,
 * which must outlive their use by the world.
 */
#include "app/GameStartup.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/InstallLayout.h"
#include "engine/services/Store.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace app {
namespace {

// Mixes time since the steady clock's start with the time of day, so runs without --seed draw
// differently.
std::uint64_t clockSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

/// Runs the store's retries at the start of each frame.
class PendingSaves : public engine::WorldSystem {
 public:
  void beginFrame(double) override { engine::Store::beginFrame(); }
};

}  // namespace

RunningGame::RunningGame() = default;

RunningGame::~RunningGame() {
  // The destructor's body runs before the members are destroyed, so the database is still open
  // during this last save.
  engine::Store::attach(nullptr);  // saves what is pending first
}

fs::path defaultDataDir(std::string* why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg && *xdg == '/') return fs::path(xdg) / "skyway-stunts";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // The user database stands in for a missing HOME; it may have no entry for the user either,
    // hence the null check.
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) {
    *why = "no home folder is known: pass --data-dir";
    return {};
  }
  return fs::path(home) / ".local" / "share" / "skyway-stunts";
}

fs::path defaultPackagedDir() {
  fs::path installed = engine::InstallLayout::installedPackagedDir();
  return installed.empty() ? fs::path(SKYWAY_PACKAGED_DIR) : installed;
}

bool startGame(engine::World& world, const LaunchOptions& options, RunningGame& game,
               std::string* why, const std::function<bool(std::string* why)>& beforeFirstScene) {
  std::error_code ec;
  fs::path packaged = options.packagedDir.empty() ? defaultPackagedDir() : options.packagedDir;
  if (!fs::is_directory(packaged, ec)) {
    *why = "packaged data folder " + packaged.string() +
           (fs::exists(packaged, ec) ? " is not a folder" : " does not exist");
    return false;
  }
  fs::path data = options.dataDir.empty() ? defaultDataDir(why) : options.dataDir;
  // defaultDataDir has already written the reason into `why`.
  if (data.empty()) return false;
  fs::create_directories(data, ec);
  if (ec || !fs::is_directory(data)) {
    *why = "data folder " + data.string() + " cannot be created" +
           (ec ? ": " + ec.message() : std::string());
    return false;
  }
  engine::Application::setPaths(packaged, data);
  // The log first, so that what the settings check reports lands in the log file too.
  if (!engine::Log::openFile(data / "skyway.log", why)) return false;
  if (!engine::Application::loadSettings(why)) return false;

  std::string storeError;
  game.store = engine::KeyValueStore::open(data / "progress.db", &storeError);
  if (!game.store) {
    *why = storeError;
    return false;
  }
  // A recovery is logged and the start goes on; it does not count as a failure.
  if (!game.store->lastRecoveryNotice().empty())
    engine::Log::error(game.store->lastRecoveryNotice());
  if (!engine::Store::attach(game.store.get())) {
    *why = "cannot read the progress in " + game.store->file().string() + ": " +
           game.store->lastError();
    return false;
  }
  game.pendingSaves = std::make_unique<PendingSaves>();
  world.addSystem(game.pendingSaves.get());

  std::vector<std::string> buildList;
  if (!engine::readBuildList(packaged / "scenes" / "build-list.json", buildList, why)) return false;
  world.setBuildList(std::move(buildList));
  world.setSceneFolder(packaged / "scenes");
  // The optional is tested, not its value, so --seed 0 is a real seed and does not fall back to
  // the clock.
  world.seed(options.seed ? *options.seed : clockSeed());
  // Runs with the store attached, so the hook can read stored settings.
  if (beforeFirstScene && !beforeFirstScene(why)) return false;
  return world.loadSceneNow(options.scene, why);
}

}  // namespace app
