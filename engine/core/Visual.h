#pragma once

namespace engine {

/// A component that places things only to be drawn, from the game's own state (a car puts its
/// wheels' models where the wheels are). While a window draws the scene it places them every
/// frame; otherwise they wait until something is about to draw or read them
/// (World::bringVisualsUpToDate). Placing them never changes what the game decides.
class Visual {
 public:
  virtual void placeVisuals() = 0;

 protected:
  ~Visual() = default;
};

}  // namespace engine
