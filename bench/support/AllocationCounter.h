#pragma once
#include <atomic>
#include <cstddef>

// Counts heap allocations made through operator new in this benchmark program.
// Include in exactly one translation unit per program, which defines the operators.
namespace bench_support {
inline std::atomic<size_t> g_allocations{0};
inline std::atomic<bool> g_tracing{false};
inline size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

// With BENCH_TRACE_ALLOCATIONS set in the environment, every allocation made between
// TraceAllocations(true) and TraceAllocations(false) prints its call stack to stderr
// (module and offset: `addr2line -f -C -e <program> <offset>` names them).
void TraceAllocations(bool on);
}  // namespace bench_support
