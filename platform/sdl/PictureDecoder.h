#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Reads picture files (PNG, JPEG) into RGBA pixels, first row at the top, on a thread of
// its own, so that a large creative never stalls a frame. The frame thread asks with
// Decode and collects with TakeDone; the GL upload stays with it. The thread starts with
// the first request.
class PictureDecoder {
public:
  struct Result {
    std::string path;
    uint64_t ticket = 0;  // as given to Decode
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // empty when the file cannot be read
    std::string error;
  };

  explicit PictureDecoder(int maxSide) : maxSide_(maxSide) {}
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  void Decode(std::string path, uint64_t ticket);
  // Moves the finished reads into `out` (cleared first); never waits for a read.
  void TakeDone(std::vector<Result>& out);
  // Blocks until every asked read has finished; for tests.
  void WaitIdle();

private:
  struct Job {
    std::string path;
    uint64_t ticket;
  };
  void Run();
  Result Read(const Job& job) const;

  const int maxSide_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::vector<Result> done_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
