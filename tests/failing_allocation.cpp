/*
 * Replaces the global operator new and delete with malloc and free, so that a test can make one
 * allocation, chosen by exact size, throw.
 */
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t failingSize = 0;  // the size of the next allocation to fail, or 0
}  // namespace

void failNextAllocationOf(std::size_t size) {
    failingSize = size;
}

void* operator new(std::size_t size) {
    if (size == failingSize) {
        // Reset before throwing, so the failure happens only once per request.
        failingSize = 0;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}
