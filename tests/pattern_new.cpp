// Linked into the in-process tests: every block that `new` hands out comes
// filled with 0xA5 bytes. A fresh block from the C library is often all
// zeros, so a node field that an insertion forgets to set would read as a
// null link and the chain would look right; filled, it reads as a wild
// pointer or an odd value, and the link checks say it was never written.
// A block deleted is filled with 0xDD and kept a while before it is freed,
// so that a node read after delete reads as one, not as whatever the C
// library put there, and one deleted again is named as such (list_checks.h).
// (Not under AddressSanitizer, which keeps deleted blocks itself and reports
// any use of them.)

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "list_checks.h"

#if defined(__SANITIZE_ADDRESS__)
#define ANTRIAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ANTRIAN_ASAN 1
#endif
#endif

namespace {

#if !defined(ANTRIAN_ASAN)
// The blocks deleted last, and their sizes, freed once pushed out.
constexpr std::size_t kKept = 256;
void* kept[kKept];
std::size_t next = 0;

void keep(void* block, std::size_t size) {
    for (const void* deleted : kept) {
        if (deleted == block) deletedTwice();  // before the C library aborts on it
    }
    std::memset(block, 0xDD, size);
    std::free(kept[next]);
    kept[next] = block;
    next = (next + 1) % kKept;
}
#endif

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0xA5, size);
    return block;
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t size) noexcept {
#if defined(ANTRIAN_ASAN)
    static_cast<void>(size);
    std::free(block);
#else
    if (block != nullptr) keep(block, size);
#endif
}
