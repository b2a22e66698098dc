// ImGui's OpenGL back end loads its own entry points into a table of its own; this file sees
// that table's declaration, which cannot share a file with libepoxy's.
#include <imgui/backends/imgui_impl_opengl3_loader.h>

#include "frontend/window/GlCallTimer.h"

namespace frontend {

// Runs as the last step of startTimingGlCalls. Each Hook keeps the address of its table entry for
// later wrapping and restoring, which works because imgl3wProcs is a global that outlives the
// timing. An entry that is still null is not wrapped, so once the loader has filled or rewritten
// the table, startTimingGlCalls has to run again.
void timeImGuiGlCalls() {
  // ActiveTexture and Clear both take one unsigned int and return nothing, so their pointer types
  // are the same. Only the Tag made by each macro line keeps their Hooks apart; sharing one, the
  // second install would overwrite the first one's slot and real function.
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.ActiveTexture);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.AttachShader);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BindBuffer);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BindSampler);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BindTexture);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BindVertexArray);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BlendEquation);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BlendEquationSeparate);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BlendFuncSeparate);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BufferData);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.BufferSubData);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.Clear);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.ClearColor);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.CompileShader);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.CreateProgram);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.CreateShader);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DeleteBuffers);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DeleteProgram);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DeleteShader);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DeleteTextures);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DeleteVertexArrays);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DetachShader);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.Disable);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DrawElements);
  // This call came with OpenGL 3.2, so an older context may leave the entry null. It then stays
  // null, where a wrapper would make the function look present.
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.DrawElementsBaseVertex);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.Enable);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.EnableVertexAttribArray);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GenBuffers);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GenTextures);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GenVertexArrays);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetAttribLocation);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetError);
  // The back end reads the current GL state before drawing so that it can put it back afterwards,
  // which makes these queries part of its cost in a frame.
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetIntegerv);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetProgramInfoLog);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetProgramiv);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetShaderInfoLog);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetShaderiv);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetString);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetStringi);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.GetUniformLocation);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.IsEnabled);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.LinkProgram);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.PixelStorei);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.PolygonMode);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.ReadPixels);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.Scissor);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.ShaderSource);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.TexImage2D);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.TexParameteri);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.Uniform1i);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.UniformMatrix4fv);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.UseProgram);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.VertexAttribPointer);
  SKYWAY_TIME_GL_POINTER(imgl3wProcs.gl.Viewport);
}

}  // namespace frontend
