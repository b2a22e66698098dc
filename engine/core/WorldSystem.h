#pragma once

namespace engine {

/// A service that lives beside the scene and joins the frame at fixed points (input,
/// physics, sound, drawing). The core knows only this interface.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Start of a frame, before any component runs in it: the devices are read.
  virtual void beginFrame(double /*realSeconds*/) {}
  /// One fixed step of `dt` seconds, after the components' fixed updates.
  virtual void fixedStep(float /*dt*/) {}
  /// Before the components' immediate-mode GUI pass.
  virtual void guiPass() {}
  /// After the GUI passes: the frame is drawn / heard.
  virtual void present() {}
  /// After pending loads and destructions were applied.
  virtual void frameEnded() {}
};

}  // namespace engine
