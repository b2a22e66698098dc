#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace replay {

/// Where `replay save|play NAME` keeps NAME: a relative path of plain names (letters,
/// digits, '.', '-', '_', folders split by '/') under the data folder's replays/; an empty
/// name, an absolute path, a '..' or any other character is refused with the reason.
bool replayPath(const std::string& name, std::filesystem::path& out, std::string* why);

/// Fills the console's replay slot for the game running in `world`: `save` writes the drive
/// so far (or the last finished or failed one) of the world's recorder; `play` loads the
/// gameplay scene afresh for the replay's level and model and plays the replay in it, at
/// its recorded frame lengths, the recorded inputs driving the car. While a replay plays,
/// `guardProgress(true)` keeps the player's progress out of its reach (a replay's finish
/// pays no coins and sets no best time); `guardProgress(false)` when it is over.
void installReplayCommands(engine::World& world, std::function<void(bool)> guardProgress);
/// Empties the slot and ends a replay that is playing.
void uninstallReplayCommands();

}  // namespace replay
