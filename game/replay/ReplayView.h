#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace replay {

/// How a replay is watched: the game's own chase camera, fixed cameras beside the route, or
/// a camera the viewer flies.
enum class ViewCamera { Chase, Trackside, Free };

/// "chase", "trackside" or "free".
const char* cameraName(ViewCamera camera);

/// Points the main camera for a replay's viewer without the drive ever seeing it: the view
/// is set just before the frame is drawn and the chase camera's own pose is put back when
/// the next frame begins, so everything the game runs (the chase camera's smoothing
/// included) sees the frame it would have seen.
class ReplayView {
 public:
  ViewCamera camera() const { return camera_; }
  void setCamera(ViewCamera camera);
  /// Puts the chase camera's pose back, if the last frame was drawn from another.
  void restore();
  /// Points the main camera at the car at `target` for the frame about to be drawn; the
  /// free camera moves by the keys and the mouse over `realSeconds`.
  void aim(engine::World& world, engine::Vector3 target, double realSeconds);
  /// The trackside camera the view was taken from last, or -1.
  int tracksideIndex() const { return spot_; }

  /// Trackside cameras along `route` (the points of an open or closed polyline): one every
  /// `spacing` metres, beside the road and above it.
  static std::vector<engine::Vector3> tracksideSpots(const std::vector<engine::Vector3>& route,
                                                     float spacing);

 private:
  void takeSpots(engine::World& world, engine::Vector3 target);
  void fly(engine::Vector3 target, double realSeconds);

  ViewCamera camera_ = ViewCamera::Chase;
  engine::Ref<engine::Camera> moved_;
  engine::Vector3 keptPosition_;
  engine::Quaternion keptRotation_;
  std::vector<engine::Vector3> spots_;
  bool spotsTaken_ = false;
  int spot_ = -1;
  // The free camera orbits a point the keys move, at a distance, by yaw and pitch (degrees).
  bool freeStarted_ = false;
  engine::Vector3 focus_;
  float yaw_ = 0, pitch_ = 20, distance_ = 14;
  bool dragging_ = false;
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace replay
