#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "frontend/draw/ShaderProgram.h"

namespace frontend {

struct Matrix4;

/// The light and colours of one sky material: the sky itself, the sun that lights the
/// scene, and the fog that fades far track into the sky.
struct SkyLook {
  enum class Style { Day, Dusk, Space };
  Style style = Style::Day;
  engine::Vector3 zenith, horizon, below;
  /// Unit vector toward the sun.
  engine::Vector3 sunDirection;
  engine::Vector3 sunColor, skyAmbient, groundAmbient, fogColor;
  /// Fog from this distance to full at fogEnd, m.
  float fogStart = 200, fogEnd = 900;

  /// The look of a sky material name ("sky_day", "sky_dusk", "sky_space"). Names we do not
  /// know get the day sky.
  static SkyLook forMaterial(const std::string& material);
};

/// Paints the sky behind the scene.
class SkyRenderer {
 public:
  SkyRenderer() = default;
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;
  bool init(std::string* why);
  /// Fills the screen at the far plane; depth writes off.
  void draw(const SkyLook& look, const Matrix4& inverseViewProjection, float seconds);

 private:
  ShaderProgram program_;
  GLuint emptyVao_ = 0;
};

}  // namespace frontend
