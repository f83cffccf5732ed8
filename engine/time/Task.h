#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/time/Coroutine.h"

namespace engine {

class TaskOwner;
class TaskScheduler;
struct TaskPromise;
using TaskHandle = std::coroutine_handle<TaskPromise>;

// A frame task: a coroutine owned by a component that runs across frames.
//   StartTask(Boot());                 runs at once until its first wait
//   co_await Seconds(1.2f);            scaled time; stops while the time scale is 0
//   co_await RealSeconds(0.75f);       real time; goes on while paused
//   co_await NextPhysicsStep();        after the next physics step's contacts
//   co_await NextFrame();              the next frame's task phase
//   co_await OtherTask();              a nested task, run at once; resumes when it ends
// Parameters are taken by value: a reference dies at the first suspension.
class [[nodiscard]] Task {
public:
  using promise_type = TaskPromise;

  explicit Task(TaskHandle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  TaskHandle Release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(TaskHandle parent);
  void await_resume();

private:
  TaskHandle handle_;
};

struct TaskPromise {
  TaskScheduler* scheduler = nullptr;
  TaskOwner* owner = nullptr;
  TaskPromise* root = this;              // the top-level task this one runs under
  std::coroutine_handle<> continuation;  // the parent to resume when a child ends
  std::exception_ptr error;
  int waitIndex = -1;      // slot in the scheduler's wait list, or -1
  bool done = false;       // a top-level task that has ended
  bool cancelled = false;  // stopped while it was running; freed when it yields

  ~TaskPromise();

  // The coroutine's state block comes from TaskFrames, which reuses blocks of its size.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  Task get_return_object() { return Task(TaskHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(TaskHandle h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }
};

enum class WaitKind : uint8_t { ScaledTime, RealTime, Frame, PhysicsStep };

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TaskHandle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter Seconds(float s) { return {WaitKind::ScaledTime, s}; }
inline WaitAwaiter RealSeconds(float s) { return {WaitKind::RealTime, s}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0}; }
inline WaitAwaiter NextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }

}  // namespace engine
