// The settings store opening any file: never a crash or undefined behaviour; a file it
// refuses as not ours is left byte for byte, with nothing created beside it; a file it
// keeps gets the values written to it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Log.h"
#include "engine/io/SettingsStore.h"

namespace fs = std::filesystem;

namespace {
fs::path dir;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::Current().SetSink([](auto, auto) {});
  // A folder per process: libFuzzer's -jobs run several at once.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  dir = base / ("bulwark-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path path = dir / "settings.sqlite3";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + suffix);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::string before(reinterpret_cast<const char*>(data), size);
  bool refused = false, kept = false;
  {
    engine::Log log;
    log.SetSink([](auto, auto) {});
    engine::SettingsStore store(log, path.string());
    refused =
        !store.persistent() && store.saveProblem() == "the settings file is damaged or belongs to another program";
    (void)store.GetInt("Stage", 1);
    (void)store.GetInt64("coin", 0);
    (void)store.GetFloat("Score", 0);
    (void)store.GetString("cpvideo", "");
    store.SetInt("Stage", 2);
    {
      engine::SettingsStore::Batch batch(store);
      store.SetInt64("coin", 5);
      store.SetFloat("Score", 1.5f);
    }
    kept = store.persistent();
  }
  if (refused && (Bytes(path) != before || fs::exists(path.string() + "-wal") || fs::exists(path.string() + "-shm")))
    std::abort();  // a file that is not ours was changed
  if (kept) {
    engine::Log log;
    log.SetSink([](auto, auto) {});
    engine::SettingsStore again(log, path.string());
    if (again.GetInt("Stage", 0) != 2 || again.GetInt64("coin", 0) != 5) std::abort();  // a committed write was lost
  }
  return 0;
}
