// Linked into second builds of the programs to try what they do when memory
// runs out. Those builds call insertKANAN and insertKIRI through the two
// wrappers below (tests/CMakeLists.txt renames the calls), so that the
// allocator knows which allocations are nodes: the first one made during an
// insertion (what the traced build records of it comes after). When
// ANTRIAN_FAIL_NODE is set to k, the k-th node allocation
// throws std::bad_alloc. Nodes are also tracked: any still held when the
// process exits are reported on standard error, which a clean run leaves
// empty.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "list.h"

void countedInsertKANAN(std::int32_t value);
void countedInsertKIRI(std::int32_t value);

namespace {

constexpr std::size_t kMaxNodes = 64;
void* liveNodes[kMaxNodes];  // a node's address, or null for a free slot
bool inserting = false;      // an insertion is running: what it allocates next is a node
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

// Marks the first allocation made while it lives as a node.
class Insertion {
public:
    Insertion() { inserting = true; }
    ~Insertion() { inserting = false; }
    Insertion(const Insertion&) = delete;
    Insertion& operator=(const Insertion&) = delete;
};

struct LeakReport {
    ~LeakReport() {
        int leaked = 0;
        for (void* slot : liveNodes) leaked += slot != nullptr ? 1 : 0;
        if (leaked > 0) std::fprintf(stderr, "%d node(s) never deleted\n", leaked);
    }
} leakReport;

}  // namespace

void countedInsertKANAN(std::int32_t value) {
    const Insertion insertion;
    insertKANAN(value);
}

void countedInsertKIRI(std::int32_t value) {
    const Insertion insertion;
    insertKIRI(value);
}

void* operator new(std::size_t size) {
    const bool node = inserting;
    inserting = false;
    if (node && ++nodeRequests == failingRequest()) throw std::bad_alloc();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    if (node) track(nullptr, block);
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
