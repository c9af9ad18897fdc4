// Checks on the list's links and capture of what it prints, shared by the tests.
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

// Succeeds when walking `next` from HEAD gives `expected`, walking `prev`
// from TAIL gives it reversed, the two walks end at each other's start,
// HEAD->prev and TAIL->next are null and every `next` is mirrored by `prev`.
// The walks stop one node past `expected`, so a cycle cannot hang a test.
::testing::AssertionResult IsLinkedAs(const Values& expected);

// Appends `values` one by one with insertKANAN onto the list that holds
// `before`, checking the links after each append. An append walks the list
// to its end, so a broken insertion must fail the test before the next append
// walks a chain that may never end.
::testing::AssertionResult AppendChecked(const Values& values, Values before = {});

// Sends std::cout into a string for as long as it lives. Printing more than
// a mebibyte (only a list whose links run in a circle prints that much) ends
// the test process at once with a message, rather than printing for ever.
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
