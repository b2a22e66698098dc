/*
 * Draws batches of camera-facing squares from one four-corner strip, repeated per instance with
 * data streamed from a vector of `Billboard`. `init` must succeed once with a GL context current;
 * after that `begin` loads the camera and fog, and each `draw` uploads and draws one batch. `draw`
 * does not select the program itself, so nothing may switch programs between `begin` and the draws
 * that rely on it.
 */
#include "frontend/draw/BillboardRenderer.h"

#include "frontend/draw/Shaders.h"
#include "frontend/draw/SkyRenderer.h"

namespace frontend {

BillboardRenderer::~BillboardRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (corners_) glDeleteBuffers(1, &corners_);
  if (instances_) glDeleteBuffers(1, &instances_);
}

bool BillboardRenderer::init(std::string* why) {
  if (!program_.build(shaders::kBillboardVertex, shaders::kBillboardFragment, "billboard", why))
    return false;
  // Strip order: bottom left, bottom right, top left, top right, which gives two triangles sharing
  // a diagonal.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, shaders::attributeOffset(0));
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must come
  // after the corner attribute and before the instance ones.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const GLsizei stride = sizeof(Billboard);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, shaders::attributeOffset(0));
  glEnableVertexAttribArray(2);
  // Offsets are bytes into `Billboard`: three floats of position end at 12, width, height and spin
  // at 24, then the colour. Reordering its fields means changing these.
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, shaders::attributeOffset(12));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, shaders::attributeOffset(24));
  // Attributes 1 to 3 advance once per square, while attribute 0 still steps through the four
  // corners.
  for (int i = 1; i <= 3; ++i) glVertexAttribDivisor(i, 1);
  glBindVertexArray(0);
  return true;
}

void BillboardRenderer::begin(const Matrix4& viewProjection, engine::Vector3 camera,
                              engine::Vector3 right, engine::Vector3 up, const SkyLook& sky) {
  program_.use();
  glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glUniform3f(program_.uniform("uCameraRight"), right.x, right.y, right.z);
  glUniform3f(program_.uniform("uCameraUp"), up.x, up.y, up.z);
  glUniform3f(program_.uniform("uCameraPosition"), camera.x, camera.y, camera.z);
  glUniform3f(program_.uniform("uFogColor"), sky.fogColor.x, sky.fogColor.y, sky.fogColor.z);
  glUniform1f(program_.uniform("uFogStart"), sky.fogStart);
  glUniform1f(program_.uniform("uFogEnd"), sky.fogEnd);
  glUniform1i(program_.uniform("uTexture"), 0);
}

int BillboardRenderer::draw(const std::vector<Billboard>& items, GLuint texture, bool additive) {
  if (items.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  size_t bytes = items.size() * sizeof(Billboard);
  // Growth doubles the need to make reallocation rare: 100 squares of 40 bytes reserve 8000,
  // enough for 200. Later batches overwrite the buffer from its start, and GL's command order
  // keeps earlier draws intact.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), items.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Additive squares only add light, so their order does not matter; the others blend over what is
  // already there, in the order of `items`.
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(items.size()));
  glBindVertexArray(0);
  return static_cast<int>(items.size()) * 2;
}

}  // namespace frontend
