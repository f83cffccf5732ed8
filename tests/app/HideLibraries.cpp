// Preloaded into the program to play a machine without some of the libraries it opens at
// run time: dlopen fails for each file named in BULWARK_HIDE_LIBRARIES (separated by
// spaces), as it fails where the package is not installed.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" void* dlopen(const char* file, int mode) {
  static const auto real = reinterpret_cast<void* (*)(const char*, int)>(dlsym(RTLD_NEXT, "dlopen"));
  const char* hidden = std::getenv("BULWARK_HIDE_LIBRARIES");
  if (file && hidden) {
    const std::string list = std::string(" ") + hidden + " ";
    if (list.find(std::string(" ") + file + " ") != std::string::npos) return nullptr;
  }
  return real(file, mode);
}
