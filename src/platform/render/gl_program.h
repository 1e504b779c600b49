// Shader programs from GLSL source strings: compiled and linked once, or 0 with the compiler's words
// logged when the driver refuses them, so callers skip what could not be built. Needs a current
// GL 3.3 core context; knows nothing of what the shaders draw.
#pragma once

#include "platform/render/gl_log.h"

#include <epoxy/gl.h>

#include <string>

class TGlProgram {
public:
  TGlProgram() = default;
  // name: shown in the log when building fails.
  TGlProgram(TGlLog& log, const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~TGlProgram();
  TGlProgram(const TGlProgram&) = delete;
  TGlProgram& operator=(const TGlProgram&) = delete;
  TGlProgram(TGlProgram&& other) noexcept;
  TGlProgram& operator=(TGlProgram&& other) noexcept;

  bool Ok() const { return id_ != 0; }
  GLuint Id() const { return id_; }
  // -1 when the program has no such active uniform; setting -1 is a harmless no-op in GL.
  GLint Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

private:
  GLuint id_ = 0;
};
