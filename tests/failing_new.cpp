// Linked into a second build of the program to try what it does when memory
// runs out. The global allocator is replaced so that, when ANTRIAN_FAIL_NODE
// is set to k, the k-th allocation of a node's size throws std::bad_alloc.
// Node allocations are also tracked: any still held when the process exits
// are reported on standard error, which a clean run leaves empty.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "list.h"

namespace {

constexpr std::size_t kMaxNodes = 64;
void* liveNodes[kMaxNodes];  // a node's address, or null for a free slot
long nodeRequests = 0;

long failingRequest() {
    static const long k = [] {
        const char* setting = std::getenv("ANTRIAN_FAIL_NODE");
        return setting != nullptr ? std::atol(setting) : 0L;
    }();
    return k;
}

void track(void* from, void* to) {
    for (void*& slot : liveNodes) {
        if (slot == from) {
            slot = to;
            return;
        }
    }
}

struct LeakReport {
    ~LeakReport() {
        int leaked = 0;
        for (void* slot : liveNodes) leaked += slot != nullptr ? 1 : 0;
        if (leaked > 0) std::fprintf(stderr, "%d node(s) never deleted\n", leaked);
    }
} leakReport;

}  // namespace

void* operator new(std::size_t size) {
    if (size == sizeof(Node) && ++nodeRequests == failingRequest()) throw std::bad_alloc();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    if (size == sizeof(Node)) track(nullptr, block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    track(block, nullptr);
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
