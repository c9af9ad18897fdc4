// The allocator of the explorer's in-process tests, which can be told to
// fail as when memory runs out.
#ifndef ANTRIAN_TESTS_FAILING_ALLOCATION_H
#define ANTRIAN_TESTS_FAILING_ALLOCATION_H

#include <cstddef>

// Makes the next allocation of `size` bytes throw std::bad_alloc.
void failNextAllocationOf(std::size_t size);

#endif  // ANTRIAN_TESTS_FAILING_ALLOCATION_H
