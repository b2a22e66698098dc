#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace frontend {

/// Where the screenshot key puts its pictures, and under what names.
namespace screenshot_folder {

/// The pictures folder as `xdg-user-dir PICTURES` reads it from the text of a
/// `user-dirs.dirs` file: the last `XDG_PICTURES_DIR="..."` line, its value in double quotes,
/// `$HOME` only at its start (the one variable the format allows), backslash escapes taken
/// as the shell would inside quotes. Nothing of it is run. None when the file does not name
/// it, names it in a form the format does not allow, or names the home folder itself (which
/// the desktop's tools write to say "no pictures folder").
std::optional<std::filesystem::path> picturesFromUserDirs(const std::string& text,
                                                          const std::filesystem::path& home);

/// What the folder choice looks at.
struct Places {
  /// $XDG_CONFIG_HOME, or empty (then `$HOME/.config`).
  std::filesystem::path configHome;
  /// $HOME, or empty.
  std::filesystem::path home;
  /// The game's own data folder: the last resort.
  std::filesystem::path dataDir;
};

/// The folder screenshots go to: the pictures folder of the user's `user-dirs.dirs` when it
/// names one that exists, else `$HOME/Pictures` when it exists, else `screenshots` in the
/// data folder. Only the file is read; no folder but the data folder's own is created.
std::filesystem::path choose(const Places& places);
/// The same from the process's environment.
Places placesFromEnvironment(const std::filesystem::path& dataDir);

/// "skyway-2027-01-02_17-45-03.png" for the local time `when`, "-2", "-3"... before the
/// extension for the second and later picture of the same second.
std::string fileName(std::chrono::system_clock::time_point when, int counter);

/// A name in `folder` no file has yet: the time's name with the lowest counter that is free.
/// The file is made here, empty, so that nothing is ever written over. Empty with a reason
/// when the folder takes no new file, or after many tries (a folder full of that second's
/// names).
std::filesystem::path freshFile(const std::filesystem::path& folder,
                                std::chrono::system_clock::time_point when, std::string* why);

/// What became of a screenshot.
struct Saved {
  bool ok = false;
  /// The picture's file, when it was written.
  std::filesystem::path file;
  /// The line the player is shown: where it went, or why there is none.
  std::string message;
};

/// Puts a picture into a fresh file of the folder `places` choose (making the data folder's
/// own when that is the one): `write` writes the PNG into the file it is given. A picture
/// that could not be written leaves no file behind.
Saved save(const Places& places, std::chrono::system_clock::time_point when,
           const std::function<bool(const std::filesystem::path&, std::string* why)>& write);

}  // namespace screenshot_folder
}  // namespace frontend
