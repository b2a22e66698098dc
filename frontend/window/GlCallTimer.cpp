/*
 * Switches the timing of OpenGL calls on and off and hands out what was measured. Starting passes
 * each listed libepoxy pointer to Hook::install, which puts a wrapper in its place, then does the
 * same for ImGui's table. The wrappers add to the shared gl_timing::totals, which has no lock, so
 * the timed calls and the readers here belong on one thread. For one frame's figures, reset the
 * totals before it and read them after it.
 */
#include "frontend/window/GlCallTimer.h"

#include <epoxy/gl.h>

namespace frontend {

// Defined in GlCallTimerImGui.cpp, because ImGui's loader header cannot be included next to
// libepoxy's.
void timeImGuiGlCalls();

// May be called again while timing: each line below has its own Tag and so its own Hook, which
// registers its restorer only the first time and leaves a pointer alone that already holds the
// wrapper. A GL function missing from this list runs untimed, and its time then counts as the
// front end's own.
void startTimingGlCalls() {
  // Every entry point the front end's renderers call.
  SKYWAY_TIME_GL_POINTER(epoxy_glActiveTexture);
  SKYWAY_TIME_GL_POINTER(epoxy_glAttachShader);
  SKYWAY_TIME_GL_POINTER(epoxy_glBindBuffer);
  SKYWAY_TIME_GL_POINTER(epoxy_glBindFramebuffer);
  SKYWAY_TIME_GL_POINTER(epoxy_glBindRenderbuffer);
  SKYWAY_TIME_GL_POINTER(epoxy_glBindTexture);
  SKYWAY_TIME_GL_POINTER(epoxy_glBindVertexArray);
  SKYWAY_TIME_GL_POINTER(epoxy_glBlendFunc);
  SKYWAY_TIME_GL_POINTER(epoxy_glBufferData);
  SKYWAY_TIME_GL_POINTER(epoxy_glBufferSubData);
  SKYWAY_TIME_GL_POINTER(epoxy_glCheckFramebufferStatus);
  SKYWAY_TIME_GL_POINTER(epoxy_glClear);
  SKYWAY_TIME_GL_POINTER(epoxy_glClearColor);
  SKYWAY_TIME_GL_POINTER(epoxy_glCompileShader);
  SKYWAY_TIME_GL_POINTER(epoxy_glCreateProgram);
  SKYWAY_TIME_GL_POINTER(epoxy_glCreateShader);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteBuffers);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteFramebuffers);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteProgram);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteRenderbuffers);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteShader);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteTextures);
  SKYWAY_TIME_GL_POINTER(epoxy_glDeleteVertexArrays);
  SKYWAY_TIME_GL_POINTER(epoxy_glDepthFunc);
  SKYWAY_TIME_GL_POINTER(epoxy_glDepthMask);
  SKYWAY_TIME_GL_POINTER(epoxy_glDisable);
  SKYWAY_TIME_GL_POINTER(epoxy_glDrawArrays);
  SKYWAY_TIME_GL_POINTER(epoxy_glDrawArraysInstanced);
  SKYWAY_TIME_GL_POINTER(epoxy_glDrawBuffer);
  SKYWAY_TIME_GL_POINTER(epoxy_glDrawElementsInstanced);
  SKYWAY_TIME_GL_POINTER(epoxy_glEnable);
  SKYWAY_TIME_GL_POINTER(epoxy_glEnableVertexAttribArray);
  // glFinish returns only when all earlier commands are complete, so work the driver put off
  // during the draw calls is counted here.
  SKYWAY_TIME_GL_POINTER(epoxy_glFinish);
  SKYWAY_TIME_GL_POINTER(epoxy_glFramebufferRenderbuffer);
  SKYWAY_TIME_GL_POINTER(epoxy_glFramebufferTexture2D);
  SKYWAY_TIME_GL_POINTER(epoxy_glFrontFace);
  SKYWAY_TIME_GL_POINTER(epoxy_glGenBuffers);
  SKYWAY_TIME_GL_POINTER(epoxy_glGenFramebuffers);
  SKYWAY_TIME_GL_POINTER(epoxy_glGenRenderbuffers);
  SKYWAY_TIME_GL_POINTER(epoxy_glGenTextures);
  SKYWAY_TIME_GL_POINTER(epoxy_glGenVertexArrays);
  SKYWAY_TIME_GL_POINTER(epoxy_glGenerateMipmap);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetIntegerv);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetProgramInfoLog);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetProgramiv);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetShaderInfoLog);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetShaderiv);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetString);
  SKYWAY_TIME_GL_POINTER(epoxy_glGetUniformLocation);
  SKYWAY_TIME_GL_POINTER(epoxy_glLinkProgram);
  SKYWAY_TIME_GL_POINTER(epoxy_glPixelStorei);
  SKYWAY_TIME_GL_POINTER(epoxy_glPolygonOffset);
  SKYWAY_TIME_GL_POINTER(epoxy_glReadBuffer);
  SKYWAY_TIME_GL_POINTER(epoxy_glReadPixels);
  SKYWAY_TIME_GL_POINTER(epoxy_glRenderbufferStorage);
  SKYWAY_TIME_GL_POINTER(epoxy_glShaderSource);
  SKYWAY_TIME_GL_POINTER(epoxy_glTexImage2D);
  SKYWAY_TIME_GL_POINTER(epoxy_glTexParameteri);
  SKYWAY_TIME_GL_POINTER(epoxy_glTexParameteriv);
  SKYWAY_TIME_GL_POINTER(epoxy_glUniform1f);
  SKYWAY_TIME_GL_POINTER(epoxy_glUniform1i);
  SKYWAY_TIME_GL_POINTER(epoxy_glUniform3f);
  SKYWAY_TIME_GL_POINTER(epoxy_glUniformMatrix4fv);
  SKYWAY_TIME_GL_POINTER(epoxy_glUseProgram);
  SKYWAY_TIME_GL_POINTER(epoxy_glVertexAttribDivisor);
  SKYWAY_TIME_GL_POINTER(epoxy_glVertexAttribPointer);
  SKYWAY_TIME_GL_POINTER(epoxy_glViewport);
  // ImGui's back end calls through its own pointers, so the wrappers above never see its draws.
  timeImGuiGlCalls();
}

// Safe to repeat: a restorer writes only where the pointer still holds its wrapper. The list must
// keep its entries, since a Hook that has its slot set does not register again on the next start.
void stopTimingGlCalls() {
  for (void (*restore)() : gl_timing::restorers) restore();
}

GlCallTotals glCallTotals() {
  return gl_timing::totals;
}

// The wrappers stay in place, so counting goes on from zero.
void resetGlCallTotals() {
  gl_timing::totals = {};
}

}  // namespace frontend
