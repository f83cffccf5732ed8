/*
 * Compiles a vertex and a fragment shader behind a shared prelude, links them and keeps the
 * program's id, which stays 0 unless the link succeeds. Each failure deletes the GL objects made
 * so far and returns the log under the program's name.
 */
#include "platform/sdl/GlProgram.h"

#include <epoxy/gl.h>

namespace platform {

namespace {

// The same shaders run on desktop GL 3.3 and on WebGL 2 (OpenGL ES 3.0).
constexpr const char* kPrelude =
#ifdef __EMSCRIPTEN__
    "#version 300 es\n"
#else
    "#version 330 core\n"
#endif
    "precision highp float;\n";

// The info log of a shader or a program, through its pair of query functions.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint length = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing NUL, and is 0 without a log; one character at least keeps the
  // buffer valid.
  std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  getLog(object, length, nullptr, log.data());
  return log;
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
  GLuint shader = glCreateShader(stage);
  // GL joins the two strings in order; the prelude goes first because #version must come before
  // any other code.
  const char* parts[] = {kPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader still attached is only marked for deletion and goes with the program, so neither
  // needs to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  error = std::string(name) + " link: " + InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
  glDeleteProgram(program_);
  // Back to 0, so that the destructor does not delete the id again.
  program_ = 0;
  return false;
}

void GlProgram::Use() const { glUseProgram(program_); }

// Yields -1 for a name the linked program does not use, which the glUniform calls silently ignore.
int GlProgram::Uniform(const char* uniformName) const { return glGetUniformLocation(program_, uniformName); }

}  // namespace platform
