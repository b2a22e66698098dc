#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace frontend {

/// The clips of the packaged sounds folder as OpenAL buffers, each loaded the first time a
/// source asks for it ("engine_idle" is sounds/engine_idle.wav). Needs a current context.
class ClipBank {
 public:
  /// `loopPoints`: the device honours the loop a clip's file names.
  ClipBank(std::filesystem::path folder, bool loopPoints);
  ~ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  /// The buffer of the clip, 0 when it has none: no such file, a damaged one, or a name
  /// that is not a plain clip name. Each such name is logged once, not every frame.
  unsigned buffer(const std::string& name);
  /// Length of a loaded clip, seconds (0 when not loaded).
  double seconds(const std::string& name) const;
  /// A clip name is a plain file name without extension: letters, digits, '_' and '-'.
  /// Scene data never reaches outside the sounds folder.
  static bool isPlainName(const std::string& name);

 private:
  struct Loaded {
    unsigned buffer = 0;
    double seconds = 0;
  };
  std::filesystem::path folder_;
  bool loopPoints_;
  std::map<std::string, Loaded> loaded_;
  std::set<std::string> failed_;
};

}  // namespace frontend
