#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/services/PlaybackPanel.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayView.h"

namespace engine {
class World;
}
class GamePlayHandler;

namespace replay {

class ReplayRun;

/// What the viewer chose, kept across a seek's fresh load.
struct Viewing {
  ViewCamera camera = ViewCamera::Chase;
  bool paused = false;
  double speed = 1;
};

/// A replay playing in the world's gameplay scene, watched: over when the scene goes.
///
/// Every frame of the world either runs the next recorded frame at its recorded length or,
/// while paused or in slow motion, is a frame of no game time at all (time held, nothing
/// steps), so the drive sees exactly the frames it was recorded with whatever the viewer
/// does. Faster than real time runs several recorded frames per shown one.
class Playback : public engine::WorldSystem {
 public:
  /// The speeds [ and ] step through.
  static const std::vector<double>& speeds();

  Playback(engine::World& world, Replay replay, std::function<void(bool)> guard,
           Viewing viewing = {});
  ~Playback() override;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  bool over() const;
  const Replay& replay() const { return replay_; }
  const Viewing& viewing() const { return viewing_; }
  void setPaused(bool paused);
  /// False when `speed` is not one of speeds().
  bool setSpeed(double speed);
  void setCamera(ViewCamera camera);
  ReplayView& view() { return view_; }

  /// Recorded frames run so far.
  std::size_t frame() const;
  /// The recording's seconds shown so far, and in all.
  double time() const;
  double total() const;
  /// The first frame that starts at or after `seconds` of the recording.
  std::size_t frameAt(double seconds) const;
  /// Runs recorded frames, undrawn and unpaced, until `frame` is the next one; only between
  /// frames.
  void runTo(std::size_t frame);
  /// One line: "replay: 0:12.3 / 1:04.0, 1x, playing, chase".
  std::string status() const;
  /// What the window's bar shows.
  engine::PlaybackPanel::State panel() const;
  /// A control of the bar or its key (C, Space, [, ], Left, Right, Esc), inside a frame.
  void press(engine::PlaybackPanel::Control control);

  /// Asked for by the viewer's keys inside a frame, done by the owner once it has ended:
  /// a seek to a second of the recording, or leaving to the menu.
  std::function<void(double seconds)> seekAsked;
  std::function<void()> leaveAsked;

  void beginFrame(double realSeconds) override;
  void guiPass() override;
  void frameEnded() override;

 private:
  double frameLength(double real);
  void readKeys();
  void catchUp();

  engine::World& world_;
  Replay replay_;
  std::function<void(bool)> guard_;
  std::unique_ptr<ReplayRun> run_;
  engine::Ref<GamePlayHandler> scene_;
  std::vector<double> starts_;  // each recorded frame's start in the recording, s
  Viewing viewing_;
  ReplayView view_;
  double owed_ = 0;  // real time, times the speed, not yet spent on recorded frames
  double lastReal_ = 0;
  bool fast_ = false;
  bool catching_ = false;
  bool told_ = false;
  bool released_ = false;
  // Gone with this playback: a catch-up asked for after the frame runs only while it lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// m:ss.s
std::string clockText(double seconds);

}  // namespace replay
