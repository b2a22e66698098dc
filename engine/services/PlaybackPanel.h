#pragma once

#include <functional>
#include <string>

namespace engine {

/// A replay's playback as a window shows it on its bar: filled in by the game while a
/// replay plays, read and pressed by the front end, which knows nothing of replays.
struct PlaybackPanel {
  struct State {
    std::string time;    // m:ss.s of the recording shown
    std::string total;   // m:ss.s of the whole recording
    std::string speed;   // "0.25x" .. "4x"
    std::string camera;  // "chase", "trackside" or "free"
    bool paused = false;
  };
  /// The bar's controls, as the keys do them.
  enum class Control { Camera, Pause, Slower, Faster, Back, Forward, Leave };

  /// Fills `state` and answers true while a replay plays.
  std::function<bool(State& state)> read;
  /// Works a control of the bar; inside a frame, as a key would.
  std::function<void(Control control)> press;

  /// Whether a replay plays now.
  bool playing() const {
    State ignored;
    return read && read(ignored);
  }

  static PlaybackPanel& global();
};

}  // namespace engine
