// Linked into the in-process tests: every block that `new` hands out comes
// filled with 0xA5 bytes. A fresh block from the C library is often all
// zeros, so a node field that an insertion forgets to set would read as a
// null link and the chain would look right; filled, it reads as a wild
// pointer or an odd value, and the link checks say it was never written.
// A block deleted is filled with 0xDD and kept a while before it is freed,
// so that a node read after delete reads as one, not as whatever the C
// library put there, and one deleted again is named as such (list_checks.h).
// Each block handed out is known until deleted, so that the checks can tell
// a node not made with `new` (list_checks.h).
// (Not under AddressSanitizer, which keeps deleted blocks itself and reports
// any use of them.)

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <utility>

#include "list_checks.h"

#if defined(__SANITIZE_ADDRESS__)
#define ANTRIAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ANTRIAN_ASAN 1
#endif
#endif

namespace {

// The C library's memory, for what this allocator keeps itself: keeping it
// must not call `new`.
template <typename T>
struct LibraryMemory {
    using value_type = T;
    LibraryMemory() = default;
    template <typename U>
    explicit LibraryMemory(const LibraryMemory<U>& /*other*/) {}
    T* allocate(std::size_t count) {
        void* const block = std::malloc(count * sizeof(T));  // NOLINT(bugprone-sizeof-expression)
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t /*count*/) { std::free(block); }
    bool operator==(const LibraryMemory& /*other*/) const { return true; }
    bool operator!=(const LibraryMemory& /*other*/) const { return false; }
};

// The blocks `new` handed out and not deleted yet, with their sizes. Made
// on first use and never destroyed, so that a `new` before it or a `delete`
// after main finds it.
// (An ordered map: GCC's sanitizer build sees an unordered one's rehash as
// reading memory unset.)
using Blocks = std::map<const void*, std::size_t, std::less<>,
                        LibraryMemory<std::pair<const void* const, std::size_t>>>;
Blocks& blocksMade() {
    static auto* const made = new (std::malloc(sizeof(Blocks))) Blocks;
    return *made;
}

bool isMadeWithNew(const void* block) {
    return blocksMade().count(block) == 1;
}

std::size_t countNotDeleted() {
    return blocksMade().size();
}

struct Tell {
    Tell() {
        madeWithNew = &isMadeWithNew;
        blocksNotDeleted = &countNotDeleted;
    }
};
const Tell tell;

#if !defined(ANTRIAN_ASAN)
// The blocks deleted last, and their sizes, freed once pushed out.
constexpr std::size_t kKept = 256;
void* kept[kKept];
std::size_t next = 0;

void keep(void* block, std::size_t size) {
    std::memset(block, 0xDD, size);
    std::free(kept[next]);
    kept[next] = block;
    next = (next + 1) % kKept;
}
#endif

}  // namespace

namespace {

// Takes `block` out of the blocks made, returning its size; a block that is
// not one (deleted already, or never made with new) ends the test, named.
std::size_t taken(void* block) {
    const auto made = blocksMade().find(block);
    if (made == blocksMade().end()) {
#if defined(ANTRIAN_ASAN)
        return 0;  // freed all the same: AddressSanitizer names it
#else
        for (const void* deleted : kept) {
            if (deleted == block) deletedTwice();
        }
        deletedNotMadeWithNew(block);
#endif
    }
    const std::size_t size = made->second;
    blocksMade().erase(made);
    return size;
}

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0xA5, size);
    blocksMade().emplace(block, size);
    return block;
}

// Both forms of delete: a compiler calls one or the other.
void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    const std::size_t size = taken(block);
#if defined(ANTRIAN_ASAN)
    static_cast<void>(size);
    std::free(block);
#else
    keep(block, size);
#endif
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
