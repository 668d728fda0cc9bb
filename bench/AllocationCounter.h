#pragma once
// Counts the program's heap allocations, for benchmarks that promise nothing per step or frame.
// It replaces the global allocation functions: include it in exactly one file of a benchmark
// program (every program here is one file).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace BenchAllocations {

inline std::atomic<std::uint64_t> count{0};

// Allocations so far; take the difference around the code being measured.
[[nodiscard]] inline std::uint64_t Count() { return count.load(std::memory_order_relaxed); }

// Every allocation passes here: break on it in a debugger to see who allocates.
[[gnu::noinline]] inline void Counted() { count.fetch_add(1, std::memory_order_relaxed); }

}  // namespace BenchAllocations

// Out of line, so the compiler never pairs an inlined malloc with a delete it cannot see.
[[gnu::noinline]] void* operator new(std::size_t size) {
    BenchAllocations::Counted();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
