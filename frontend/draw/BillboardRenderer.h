#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/Vector3.h"
#include "frontend/draw/Matrix4.h"
#include "frontend/draw/ShaderProgram.h"

namespace frontend {

struct SkyLook;

/// One camera-facing square.
struct Billboard {
  float x, y, z;
  float width, height, spin;
  float r, g, b, a;
};

/// Draws squares that face the camera (pickups' pictures, particles) in instanced batches.
class BillboardRenderer {
 public:
  BillboardRenderer() = default;
  ~BillboardRenderer();
  BillboardRenderer(const BillboardRenderer&) = delete;
  BillboardRenderer& operator=(const BillboardRenderer&) = delete;

  bool init(std::string* why);
  /// Sets the camera and fog for the batches that follow.
  void begin(const Matrix4& viewProjection, engine::Vector3 cameraPosition,
             engine::Vector3 cameraRight, engine::Vector3 cameraUp, const SkyLook& sky);
  /// One draw call; returns the triangles drawn.
  int draw(const std::vector<Billboard>& items, GLuint texture, bool additive);

 private:
  ShaderProgram program_;
  GLuint vao_ = 0, corners_ = 0, instances_ = 0;
  size_t capacity_ = 0;
};

}  // namespace frontend
