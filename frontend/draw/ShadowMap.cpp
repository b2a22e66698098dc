/*
 * Keeps a square depth texture with its framebuffer, and the light matrix used both to fill it and
 * to look it up. The order is resize, then aim, whose snapping depends on the size, then begin and
 * the depth draws; after that the mesh shader reads the texture through the same matrix.
 */
#include "frontend/draw/ShadowMap.h"

#include <cmath>

namespace frontend {

using engine::Vector3;

// The GL context that made these objects must still be current here.
ShadowMap::~ShadowMap() {
  resize(0);
}

// Asking for the current size does nothing, so this is cheap to call repeatedly. It leaves
// framebuffer 0 bound after building a target, so a caller drawing elsewhere must bind its own
// again.
bool ShadowMap::resize(int size) {
  if (size == size_) return true;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
  framebuffer_ = depth_ = 0;
  size_ = 0;
  if (size <= 0) return true;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shader's sampler2DShadow needs comparison mode; a sample then yields 1 where the reference
  // depth is at most the stored one, meaning lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, and without these two calls the framebuffer can be reported
  // incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    resize(0);
    return false;
  }
  // Set only after the completeness check, so a nonzero size() means a usable target.
  size_ = size;
  return true;
}

void ShadowMap::aim(Vector3 focus, Vector3 towardSun, float radius) {
  Vector3 along = -towardSun.normalized();
  // Viewed from the origin rather than the focus, so the texel grid stays put while the focus
  // moves.
  Matrix4 view = Matrix4::lookAlong(Vector3::zero(), along, Vector3::up());
  // Snap the focus to the texel grid in light space.
  Vector3 centre = view.transformPoint(focus);
  // Radius 64 at 1024 texels gives 0.125 per texel, and a centre x of 10.3 snaps to 10.25. The
  // fallback of 1 avoids dividing by zero when there is no target.
  float texel = 2 * radius / static_cast<float>(size_ > 0 ? size_ : 1);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float depthRange = 400;
  Matrix4 projection =
      Matrix4::orthographic(centre.x - radius, centre.x + radius, centre.y - radius,
                            centre.y + radius, centre.z - depthRange, centre.z + depthRange);
  lightViewProjection_ = projection * view;
}

// Needs a nonzero size: framebuffer 0 is the default one, and its depth would be cleared instead.
// The target and viewport stay set for the caller to restore.
void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace frontend
