/*
 * Replaces the global operator new and delete so that an allocation made through them bumps a
 * shared counter before going to malloc. The array and nothrow forms reach the same counting
 * helper, and the deletes go straight to free. While tracing is on, the helper also writes the
 * call stack to stderr.
 */
#include "bench/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

void Trace() {
  // An allocation made in here comes back through operator new; the per-thread flag ends that
  // recursion without silencing other threads.
  static thread_local bool inside = false;  // backtrace may allocate the first time
  if (inside) return;
  inside = true;
  void* frames[24];
  const int count = backtrace(frames, 24);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
  static const char kEnd[] = "-- end of allocation\n";
  (void)!write(STDERR_FILENO, kEnd, sizeof kEnd - 1);
  inside = false;
}

void* Counted(std::size_t size) {
  bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (bench_support::g_tracing.load(std::memory_order_relaxed)) Trace();
  // malloc(0) may return null, which operator new would take for exhaustion and throw, so an empty
  // request gets one byte.
  return std::malloc(size ? size : 1);
}

}  // namespace

void bench_support::TraceAllocations(bool on) {
  static const bool wanted = std::getenv("BENCH_TRACE_ALLOCATIONS") != nullptr;
  if (!wanted) return;
  if (on) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside a traced allocation
  }
  g_tracing.store(on, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too, so every allocation is counted and freed by the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
