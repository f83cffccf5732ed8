#pragma once
#include <string>

namespace platform {

// A linked vertex + fragment shader pair. Sources are written for GLSL ES 3.00 as well
// as GLSL 3.30 core: the version line and the default precision are added here, so the
// same text serves a later GLES backend.
class GlProgram {
public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's log in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  int Uniform(const char* uniformName) const;
  unsigned id() const { return program_; }

private:
  unsigned program_ = 0;
};

}  // namespace platform
