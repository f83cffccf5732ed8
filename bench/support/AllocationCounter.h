#pragma once
#include <atomic>
#include <cstddef>

// Counts heap allocations made through operator new in this benchmark program.
// Include in exactly one translation unit per program, which defines the operators.
namespace bench_support {
inline std::atomic<size_t> g_allocations{0};
inline size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench_support
