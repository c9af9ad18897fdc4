// Checks on the list's links and capture of what it prints, shared by the tests.
#ifndef ANTRIAN_TESTS_LIST_CHECKS_H
#define ANTRIAN_TESTS_LIST_CHECKS_H

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Values = std::vector<std::int32_t>;

// Succeeds when walking `next` from HEAD gives `expected`, walking `prev`
// from TAIL gives it reversed, the two walks end at each other's start,
// HEAD->prev and TAIL->next are null and every `next` is mirrored by `prev`.
// The walks stop one node past `expected`, so a cycle cannot hang a test.
::testing::AssertionResult IsLinkedAs(const Values& expected);

// Sends std::cout into a string for as long as it lives.
class CapturedCout {
public:
    CapturedCout() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedCout() { std::cout.rdbuf(saved_); }
    CapturedCout(const CapturedCout&) = delete;
    CapturedCout& operator=(const CapturedCout&) = delete;

    // Returns what was printed since the last call.
    std::string take() {
        std::string printed = text_.str();
        text_.str("");
        return printed;
    }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

#endif  // ANTRIAN_TESTS_LIST_CHECKS_H
