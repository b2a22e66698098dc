#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace frontend {

/// What the last frame cost the GPU driver.
struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
};

/// Draws the 3D view of the world through its active camera into the bound framebuffer.
/// Needs a current OpenGL 3.3 core context for its whole life.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Compiles the shaders and builds the shared meshes; false with a reason.
  bool init(const std::filesystem::path& packagedDir, std::string* why);
  /// Draws the frame at the given framebuffer size in pixels.
  void draw(engine::World& world, int width, int height);
  const DrawStats& stats() const { return stats_; }
  /// Picture quality: 0 low (no shadows), 1 medium (coarse shadows), 2 high (default).
  void setQuality(int level);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  DrawStats stats_;
};

}  // namespace frontend
