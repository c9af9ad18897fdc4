// Linked into the in-process tests: every block that `new` hands out comes
// filled with 0xA5 bytes. A fresh block from the C library is often all
// zeros, so a node field that an insertion forgets to set would read as a
// null link and the chain would look right; filled, it reads as a wild
// pointer or an odd value, and the link checks fail.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0xA5, size);
    return block;
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}
