// Compiling and linking, with the driver's info log kept for the one report.
#include "platform/render/gl_program.h"

#include <utility>
#include <vector>

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the terminating null, so 1 also means an empty log.
  if (length <= 1) return "(no log)";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string s(text.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

// Returns a shader the caller must delete, or 0 after logging the driver's message; a failed
// glCreateShader gives 0 without a log entry.
GLuint Compile(TGlLog& log, const std::string& name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  if (!shader) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  log.Once("le shader « " + name + " » (" + (kind == GL_VERTEX_SHADER ? "sommets" : "fragments") +
           ") ne compile pas, il est laissé de côté : " + InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

} // namespace

TGlProgram::TGlProgram(TGlLog& log, const std::string& name, const char* vertexSource,
                       const char* fragmentSource) {
  // Both stages are compiled before either result is tested, so one run reports the errors of
  // both.
  const GLuint vs = Compile(log, name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(log, name, GL_FRAGMENT_SHADER, fragmentSource);
  if (vs && fs) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
      // id_ is set only after a successful link, so Ok() never holds for a program that failed to
      // build.
      id_ = program;
    } else {
      log.Once("le shader « " + name + " » ne se lie pas, il est laissé de côté : " + InfoLog(program, true));
      glDeleteProgram(program);
    }
  }
  // A shader still attached to the linked program is only marked for deletion and goes when the
  // program does; otherwise it is freed at once. Either way the destructor has just id_ to
  // release.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

TGlProgram::~TGlProgram() {
  if (id_) glDeleteProgram(id_);
}

// Zeroing the source's id_ leaves one owner, so its destructor deletes nothing.
TGlProgram::TGlProgram(TGlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

TGlProgram& TGlProgram::operator=(TGlProgram&& other) noexcept {
  // Without this test, self-assignment would delete the program and keep its dead name in id_.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}
