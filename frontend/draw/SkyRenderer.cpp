/*
 * Chooses a set of sky, sun and fog colours from a material name, then paints that sky with one
 * triangle generated in the vertex shader. SkyLook is plain data, so the same values can light and
 * fog the scene to match its backdrop. SkyRenderer must be given a successful init before draw,
 * and draw belongs before the scene because it covers whatever is already on screen.
 */
#include "frontend/draw/SkyRenderer.h"

#include "frontend/draw/Matrix4.h"
#include "frontend/draw/Shaders.h"

namespace frontend {

using engine::Vector3;

namespace {

bool contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

// Matches words anywhere in the name, case-sensitively, and the first branch that fits wins:
// "night_sunset" gets the space look because those words are tested first. The last branch leaves
// style at its default, Day.
SkyLook SkyLook::forMaterial(const std::string& material) {
  SkyLook look;
  if (contains(material, "space") || contains(material, "galaxy") || contains(material, "night")) {
    look.style = Style::Space;
    look.zenith = {0.01f, 0.01f, 0.04f};
    look.horizon = {0.06f, 0.04f, 0.14f};
    look.below = {0.02f, 0.01f, 0.05f};
    // Normalized because the shaders use dot products with this vector directly as cosines;
    // another length would change the brightness and the size of the sun's disc.
    look.sunDirection = Vector3(0.5f, 0.55f, -0.65f).normalized();
    look.sunColor = {1.0f, 0.97f, 0.92f};
    look.skyAmbient = {0.22f, 0.2f, 0.34f};
    look.groundAmbient = {0.08f, 0.06f, 0.12f};
    look.fogColor = {0.05f, 0.035f, 0.11f};
    look.fogStart = 300;
    look.fogEnd = 1400;
  } else if (contains(material, "dusk") || contains(material, "sunset") ||
             contains(material, "evening")) {
    look.style = Style::Dusk;
    look.zenith = {0.16f, 0.14f, 0.38f};
    look.horizon = {0.98f, 0.52f, 0.28f};
    look.below = {0.45f, 0.25f, 0.32f};
    look.sunDirection = Vector3(-0.3f, 0.12f, 0.95f).normalized();
    look.sunColor = {1.0f, 0.66f, 0.4f};
    look.skyAmbient = {0.42f, 0.33f, 0.45f};
    look.groundAmbient = {0.28f, 0.16f, 0.14f};
    look.fogColor = {0.85f, 0.5f, 0.38f};
    look.fogStart = 150;
    look.fogEnd = 800;
  } else {
    look.zenith = {0.16f, 0.42f, 0.85f};
    look.horizon = {0.68f, 0.83f, 0.97f};
    look.below = {0.8f, 0.87f, 0.95f};
    look.sunDirection = Vector3(0.35f, 0.78f, 0.45f).normalized();
    look.sunColor = {1.0f, 0.96f, 0.86f};
    look.skyAmbient = {0.45f, 0.52f, 0.62f};
    look.groundAmbient = {0.3f, 0.28f, 0.25f};
    look.fogColor = {0.7f, 0.82f, 0.95f};
    look.fogStart = 250;
    look.fogEnd = 1100;
  }
  return look;
}

SkyRenderer::~SkyRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SkyRenderer::init(std::string* why) {
  if (!program_.build(shaders::kSkyVertex, shaders::kSkyFragment, "sky", why)) return false;
  // A core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void SkyRenderer::draw(const SkyLook& look, const Matrix4& inverseViewProjection, float seconds) {
  program_.use();
  glUniformMatrix4fv(program_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                     inverseViewProjection.m);
  // These numbers must match the uStyle tests in the sky fragment shader, where 1 is dusk and 2 is
  // space.
  int style = look.style == SkyLook::Style::Day ? 0 : (look.style == SkyLook::Style::Dusk ? 1 : 2);
  glUniform1i(program_.uniform("uStyle"), style);
  auto set = [&](const char* name, Vector3 v) {
    glUniform3f(program_.uniform(name), v.x, v.y, v.z);
  };
  set("uZenith", look.zenith);
  set("uHorizon", look.horizon);
  set("uBelow", look.below);
  set("uSunDirection", look.sunDirection);
  set("uSunColor", look.sunColor);
  glUniform1f(program_.uniform("uTime"), seconds);
  glDepthMask(GL_FALSE);
  // With the test off the sky overwrites every pixel it covers and leaves depth untouched, so
  // later geometry is not hidden by it. Afterwards both settings are turned on, whatever they were
  // before.
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace frontend
