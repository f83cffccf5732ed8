#include "engine/io/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(std::initializer_list<const char*> fileNames, std::string& error) {
  std::string reasons;
  for (const char* name : fileNames) {
    // Bound at once: a missing function shows here, at the open, not at some later call.
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
      fileName_ = name;
      return true;
    }
    const char* why = dlerror();
    reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : name);
  }
  error = reasons;
  return false;
}

void* SharedLibrary::Symbol(const char* name) {
  void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
  if (!symbol && missing_.empty()) missing_ = "the library " + fileName_ + " has no " + name;
  return symbol;
}

}  // namespace engine
