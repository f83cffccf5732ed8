#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// A library the program opens when it first needs it rather than links: a linked one is
// mapped and bound before the first line of the program runs, for every run, whether
// that run uses it or not. Opened once and never closed (threads it starts may outlive
// any one user). Functions are looked up by name into pointers typed from the library's
// own headers, so a changed signature fails the build rather than the call.
class SharedLibrary {
public:
  // Opens the first of `fileNames` that loads; false, with each one's reason in `error`.
  bool Open(std::initializer_list<const char*> fileNames, std::string& error);

  // Sets `out` to the function `name`; false without it, the first missing one kept for
  // missing(). Needs a successful Open.
  template <class Function>
  bool Find(const char* name, Function& out) {
    out = reinterpret_cast<Function>(Symbol(name));
    return out != nullptr;
  }
  // "" while every function asked for was there, else "the library <file> has no <name>".
  const std::string& missing() const { return missing_; }

private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string fileName_;
  std::string missing_;
};

}  // namespace engine
