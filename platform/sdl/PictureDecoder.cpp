/*
 * Decodes picture files to RGBA on one worker thread, in the order asked. Decode queues a job and
 * starts the thread if needed, Run moves each result to the done list, and TakeDone hands them
 * over. One mutex guards the queues and flags.
 */
#include "platform/sdl/PictureDecoder.h"

#include <stb_image.h>  // implemented in Debian's libstb

namespace platform {

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // Run tests stopping_ before the queue, so waiting jobs are abandoned; a read under way is
  // finished before the join returns.
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PictureDecoder::Decode(std::string path, uint64_t ticket) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // No threads in this build: the picture is read at once and taken with the next ones.
  Result result = Read({std::move(path), ticket});
  std::lock_guard<std::mutex> lock(mutex_);
  done_.push_back(std::move(result));
  return;
#endif
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(path), ticket});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void PictureDecoder::TakeDone(std::vector<Result>& out) {
  out.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  // Swapping keeps the lock short, however many pixels are handed over.
  out.swap(done_);
}

void PictureDecoder::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The job being read has already left jobs_, so busy_ must be checked as well.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PictureDecoder::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Unlocked while reading, so the frame thread can queue and collect without waiting for a
    // decode.
    lock.unlock();
    Result result = Read(job);
    lock.lock();
    done_.push_back(std::move(result));
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

// Only this thread reads files here, so stb's last failure reason is this read's.
PictureDecoder::Result PictureDecoder::Read(const Job& job) const {
  Result result;
  result.path = job.path;
  result.ticket = job.ticket;
  int channels = 0;
  stbi_uc* pixels = stbi_load(job.path.c_str(), &result.width, &result.height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    result.error = "cannot read the picture " + job.path + ": " + (reason ? reason : "unknown");
    return result;
  }
  // A side of exactly maxSide_ passes. Beyond it pixels stays empty, which PictureCache takes as a
  // failed read.
  if (result.width > maxSide_ || result.height > maxSide_) {
    result.error = "the picture " + job.path + " is larger than " + std::to_string(maxSide_) + " pixels a side";
  } else {
    result.pixels.assign(pixels, pixels + static_cast<size_t>(result.width) * result.height * 4);
  }
  stbi_image_free(pixels);
  return result;
}

}  // namespace platform
