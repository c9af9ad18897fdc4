// Checks on the list's links and capture of what it prints, shared by the
// tests; and, for a learner's list, a guard against walks that never end.
#ifndef ANTRIAN_TESTS_LIST_CHECKS_H
#define ANTRIAN_TESTS_LIST_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Values = std::vector<std::int32_t>;

// Names the list operation a test calls next ("cariDLL(7)"), for the
// messages below: an operation that runs more than a few seconds of CPU time
// (a walk that never moves on, or goes round a circle) ends the test process
// with a message naming it, as does one that prints without end or crashes.
void calling(const std::string& operation);

// Ends the test process with a message naming the operation being called,
// as `calling` does, when it deletes a node it deleted already: said before
// the C library aborts on the block freed twice (pattern_new.cpp sees it).
[[noreturn]] void deletedTwice();
// And when it deletes a node that was not made with new (`block`).
[[noreturn]] void deletedNotMadeWithNew(const void* block);

// Where the tests' allocator knows every block `new` handed out
// (pattern_new.cpp sets it): whether `node` is one, not yet deleted.
// Null elsewhere.
extern bool (*madeWithNew)(const void* node);
// And how many of those blocks are not deleted yet.
extern std::size_t (*blocksNotDeleted)();

// Succeeds when walking `next` from HEAD gives `expected`, walking `prev`
// from TAIL gives it reversed, the two walks end at each other's start,
// HEAD->prev and TAIL->next are null and every `next` is mirrored by `prev`.
// The walks stop one node past `expected`, or where they come back to a
// node passed before, so a circle cannot hang a test. A link never written
// (the allocator's fill, see pattern_new.cpp) is said to be one, and so is
// a node already deleted, before either is followed.
::testing::AssertionResult IsLinkedAs(const Values& expected);

// Appends `values` one by one with insertKANAN onto the list that holds
// `before`, checking the links after each append. An append walks the list
// to its end, so a broken insertion must fail the test before the next append
// walks a chain that may never end.
::testing::AssertionResult AppendChecked(const Values& values, Values before = {});

// Sends std::cout into a string for as long as it lives. Printing more than
// a mebibyte (only a walk that never ends prints that much) ends the test
// process at once with a message naming the operation, rather than printing
// for ever.
class CapturedCout {
public:
    CapturedCout() : saved_(std::cout.rdbuf(&buffer_)) {}
    ~CapturedCout() { std::cout.rdbuf(saved_); }
    CapturedCout(const CapturedCout&) = delete;
    CapturedCout& operator=(const CapturedCout&) = delete;

    // Returns what was printed since the last call.
    std::string take() {
        std::string printed;
        printed.swap(buffer_.text);
        return printed;
    }

private:
    struct Buffer : std::streambuf {
        static constexpr std::size_t kLimit = std::size_t{1} << 20;
        std::string text;

        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize count) override;
    };

    Buffer buffer_;
    std::streambuf* saved_;
};

#endif  // ANTRIAN_TESTS_LIST_CHECKS_H
