#pragma once

#include <epoxy/gl.h>

#include "engine/math/Vector3.h"
#include "frontend/draw/Matrix4.h"

namespace frontend {

/// One depth picture of the scene from the sun, in a square around a focus point (the
/// camera's view ahead), sampled with PCF by the mesh shader.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// (Re)creates the depth target at size x size texels; 0 releases it.
  bool resize(int size);
  int size() const { return size_; }
  /// Sets the sun's view around `focus` covering `radius` metres; the square moves in whole
  /// texels so edges do not crawl as the camera moves.
  void aim(engine::Vector3 focus, engine::Vector3 towardSun, float radius);
  const Matrix4& lightViewProjection() const { return lightViewProjection_; }
  /// Binds the depth target for drawing (viewport set, depth cleared).
  void begin();
  GLuint depthTexture() const { return depth_; }

 private:
  GLuint framebuffer_ = 0, depth_ = 0;
  int size_ = 0;
  Matrix4 lightViewProjection_;
};

}  // namespace frontend
