// The explorer's listing of a trace, for what the list's own code cannot
// make happen: three pointers changed together under names too long for one
// line, and lost nodes. (Whole traces of the real operations are checked by
// the explorer's command scripts.)

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "explorer/commands.h"
#include "trace/trace.h"

namespace {

std::string listed(const trace::Trace& trace) {
    std::ostringstream out;
    explorer::printTrace(out, trace);
    return out.str();
}

TEST(TraceListing, BreaksAStepTooLongForEightyColumnsAfterAComma) {
    const trace::Trace trace{
        {"node baru [-2147483648#100]",
         "HEAD = [-2147483648#100], TAIL = [-2147483648#100], temp = [-2147483648#100]"},
        {}};

    EXPECT_EQ(listed(trace),
              "  1. node baru [-2147483648#100]\n"
              "  2. HEAD = [-2147483648#100], TAIL = [-2147483648#100],\n"
              "     temp = [-2147483648#100]\n");
}

TEST(TraceListing, NamesEachLostNodeAfterTheSteps) {
    const trace::Trace trace{{"HEAD = [10]"}, {"[40]", "[12]"}};

    EXPECT_EQ(listed(trace),
              "  1. HEAD = [10]\n"
              "  ! node [40] tidak terjangkau lagi dari HEAD\n"
              "  ! node [12] tidak terjangkau lagi dari HEAD\n");
}

}  // namespace
