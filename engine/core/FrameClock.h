#pragma once

namespace engine {

/// The world's clock: real and scaled time of the frame and since the start, the time scale,
/// and the scaled time built up for fixed steps.
class FrameClock {
 public:
  /// Length of one fixed step, s of scaled time.
  static constexpr float kFixedStep = 0.02f;
  /// Longest real time one frame counts, s.
  static constexpr double kMaxFrame = 1.0 / 3.0;

  /// Starts a frame of `realSeconds` real time (capped; a negative or non-number is 0).
  void beginFrame(double realSeconds);
  /// Takes one fixed step out of the built-up time: true while one is left, and the clock
  /// then counts as inside a fixed step until endFixedStep().
  bool beginFixedStep();
  void endFixedStep() { inFixedStep_ = false; }

  float timeScale() const { return timeScale_; }
  /// A negative scale counts as 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// While held, scaled time stands still whatever the time scale: no scaled time passes and
  /// no fixed step runs; real time goes on.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }
  /// Scaled time of this frame, or the fixed step inside one, s.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : static_cast<float>(scaledDelta_); }
  /// Real time of this frame, s.
  double realDelta() const { return realDelta_; }
  double scaledTime() const { return scaledTime_; }
  double realTime() const { return realTime_; }
  long long frameCount() const { return frameCount_; }
  /// Fixed steps taken so far: the exact measure of game time that moved physics on.
  long long fixedStepCount() const { return fixedStepCount_; }
  /// Scaled time built up and not yet spent on fixed steps, s: with the frames' lengths it
  /// decides which frame each step falls in, so a replay starts from the recorded one.
  double fixedBudget() const { return fixedBudget_; }
  void setFixedBudget(double budget) { fixedBudget_ = budget >= 0 ? budget : 0; }

 private:
  /// Scaled time of this frame, s.
  double scaledDelta_ = 0;
  /// Real time of this frame, s.
  double realDelta_ = 0;
  /// Scaled time since the start, s.
  double scaledTime_ = 0;
  /// Real time since the start, s.
  double realTime_ = 0;
  /// Scaled time not yet spent on fixed steps, s.
  double fixedBudget_ = 0;
  /// Scaled time per real time.
  float timeScale_ = 1;
  /// A fixed step is running.
  bool inFixedStep_ = false;
  /// Scaled time stands still.
  bool held_ = false;
  /// Frames begun so far.
  long long frameCount_ = 0;
  /// Fixed steps begun so far.
  long long fixedStepCount_ = 0;
};

}  // namespace engine
