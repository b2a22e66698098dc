/*
 * Sets up an OpenGL context with no window through EGL and gives it a framebuffer of its own to
 * draw into. create works in strict order: display, API, config, context, making it current, then
 * the renderbuffers and the framebuffer that joins them. A failure at any step gives a reason and
 * lets the destructor undo what was already made, so the destructor has to cope with a half-built
 * object. Afterwards makeCurrent returns to this context when another was in use, and readPixels
 * fetches the finished picture.
 */
#include "frontend/window/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#include "frontend/window/FramePixels.h"

namespace frontend {

// Defined here so that the header needs no EGL types. The empty defaults tell the destructor how
// far create got.
struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// Looks for a whole name in a space-separated list. A plain strstr would also accept a longer name
// that merely begins with the wanted one, so both neighbours of a match are checked and the search
// moves on when either is wrong. at[-1] is read only when the match is not at the start of the
// list.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

/// The displays to try, best first: Mesa's surfaceless platform (no window system at all),
/// the first EGL device, then the default display (which may need a window system).
EGLDisplay openDisplay() {
  // Asking without a display returns the client extensions, which are known before any display is
  // opened. EGL without that feature returns null, which hasExtension treats as an empty list.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // Getting a display does not prove that it works, so a candidate counts only once eglInitialize
  // succeeds; otherwise the next kind is tried.
  auto initialised = [](EGLDisplay display) {
    if (display == EGL_NO_DISPLAY) return false;
    EGLint major = 0, minor = 0;
    return eglInitialize(display, &major, &minor) == EGL_TRUE;
  };
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (initialised(display)) return display;
  }
  if (hasExtension(clientExtensions, "EGL_EXT_platform_device") &&
      hasExtension(clientExtensions, "EGL_EXT_device_enumeration")) {
    // Up to four devices are fetched, but only the first is tried before falling back to the
    // default display.
    EGLDeviceEXT devices[4];
    EGLint count = 0;
    if (eglQueryDevicesEXT(4, devices, &count) && count > 0) {
      EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
      if (initialised(display)) return display;
    }
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (initialised(display)) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height,
                                                           std::string* why) {
  // Fills in the reason when the caller wants one and returns an empty pointer. Returning from
  // create also destroys self, and with it whatever was built so far.
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return std::unique_ptr<OffscreenContext>();
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("off-screen size " + std::to_string(width) + "x" + std::to_string(height) +
                " is out of range");
  std::unique_ptr<OffscreenContext> self(new OffscreenContext());
  self->egl_ = std::make_unique<Egl>();
  Egl& egl = *self->egl_;
  egl.display = openDisplay();
  if (egl.display == EGL_NO_DISPLAY)
    return fail("no EGL display for off-screen drawing (install libegl-mesa0 and libgl1-mesa-dri)");
  // EGL creates OpenGL ES contexts unless told otherwise, so desktop OpenGL must be bound before
  // eglCreateContext. The binding belongs to the calling thread.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("the EGL driver has no desktop OpenGL");

  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // Surfaceless displays may offer no config at all; EGL_KHR_no_config_context covers that.
  if (!eglChooseConfig(egl.display, configAttributes, &config, 1, &configs) || configs < 1)
    config = EGL_NO_CONFIG_KHR;
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl.context == EGL_NO_CONTEXT)
    return fail("the EGL driver cannot make an OpenGL 3.3 core context");
  // With no surface there is no default framebuffer to draw into, which is why the renderbuffers
  // below are needed. The GL calls that follow also need this context to be current.
  if (!eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context))
    return fail("the EGL driver cannot draw without a surface");

  self->width_ = width;
  self->height_ = height;
  glGenRenderbuffers(1, &self->colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, self->colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &self->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, self->depth_);
  // Depth and stencil share one buffer, attached below at the combined attachment point. Its size
  // must match the colour buffer's.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &self->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, self->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, self->colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            self->depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("the off-screen framebuffer is incomplete");
  glViewport(0, 0, width, height);
  return self;
}

OffscreenContext::~OffscreenContext() {
  // Nothing to undo when create stopped before it had a context.
  if (!egl_ || egl_->context == EGL_NO_CONTEXT) return;
  // The GL objects can be deleted only while their own context is current. Names still at 0 were
  // never generated and are skipped.
  if (eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
  }
  // Letting go of the context first matters because EGL puts off destroying one that is still
  // current.
  eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(egl_->display, egl_->context);
  // The display stays initialised: other contexts of the process may share it.
}

std::string OffscreenContext::renderer() const {
  // glGetString describes whichever context is current, and returns null when there is none; that
  // becomes an empty string.
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool OffscreenContext::makeCurrent() {
  // On failure the bindings are left alone, since the GL calls would otherwise reach some other
  // context.
  if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  return true;
}

void OffscreenContext::bindForReading() {
  // Only the read binding changes, so the draw target stays as it was. These calls act on the
  // current context, so this one must be current before reading.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glFinish();
}

std::vector<std::uint8_t> OffscreenContext::readPixels() {
  bindForReading();
  return readFramePixels(width_, height_);
}

}  // namespace frontend
