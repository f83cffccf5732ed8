#pragma once
#include <cstdint>
#include <memory>

#include "engine/net/HttpTypes.h"
#include "engine/time/Task.h"

namespace engine {

class HttpClient;

// A request a frame task can await; the awaiting task resumes in the frame phase
// after the answer reached the main thread. Dropping an unfinished call cancels it.
class [[nodiscard]] HttpCall {
public:
  struct State {
    bool done = false;
    HttpResponse response;
  };

  HttpCall(HttpClient& client, uint64_t id, std::shared_ptr<State> state);
  HttpCall(HttpCall&&) noexcept = default;
  HttpCall& operator=(HttpCall&&) = delete;
  ~HttpCall();

  bool await_ready() const noexcept { return state_->done; }
  bool await_suspend(TaskHandle parent) { return waiter_.await_suspend(parent); }
  HttpResponse await_resume() { return std::move(state_->response); }

private:
  static Task WaitUntilDone(std::shared_ptr<State> state);

  HttpClient* client_;
  uint64_t id_;
  std::shared_ptr<State> state_;
  Task waiter_;
};

}  // namespace engine
