// The whole program, run with a table of standard inputs: its complete output
// is compared byte for byte with what a user must see.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

const std::string kPrompt = "MASUKKAN ANGKA YG AKAN DICARI  ";

// Everything up to the prompt, the same on every run.
const std::string kBeforeInput =
    "MODEL DOUBLE LINKED LIST \n"
    "TAMBAH KE-KANAN urutan data masuk 40 12 22\n"
    "Tampilan Antrian \n"
    "40  12  22     Head : 40 dan Tail : 22\n"
    "\n"
    "TAMBAH KE-KIRI urutan data masuk 10 33 55\n"
    "Tampilan Antrian \n"
    "55  33  10  40  12  22     Head : 55 dan Tail : 22\n"
    "\n" +
    kPrompt;

// The listing that closes every run.
const std::string kAfterReport =
    "Tampilan Antrian \n"
    "55  33  10  40  12  22     Head : 55 dan Tail : 22\n";

struct InputCase {
    const char* name;
    std::string input;
    std::string report;  // the line between the prompt and the final listing
};

const InputCase kInputs[] = {
    {"AtHead", "55\n", "Data : 55 Lokasi di HEAD\n"},
    {"OneStepOn", "33\n", "Data : 33 Lokasi 1 langkah didepan HEAD\n"},
    {"TwoStepsOn", "10\n", "Data : 10 Lokasi 2 langkah didepan HEAD\n"},
    {"AtTail", "22\n", "Data : 22 Lokasi 5 langkah didepan HEAD\n"},
    {"Absent", "7\n", "7  Tidak ditemukan dalam Antrian \n"},
    {"NegativeAbsent", "-1\n", "-1  Tidak ditemukan dalam Antrian \n"},
    {"PlusSign", "+40\n", "Data : 40 Lokasi 3 langkah didepan HEAD\n"},
    {"LeadingZeros", "0012", "Data : 12 Lokasi 4 langkah didepan HEAD\n"},
    {"BlankLinesAndSpacesFirst", "\n\n  \t 40\n", "Data : 40 Lokasi 3 langkah didepan HEAD\n"},
    {"TrailingCharactersUnread", "12abc\n", "Data : 12 Lokasi 4 langkah didepan HEAD\n"},
    {"OnlyTheFirstNumber", "7 55\n", "7  Tidak ditemukan dalam Antrian \n"},
    {"NonNumericSearchesZero", "abc\n", "0  Tidak ditemukan dalam Antrian \n"},
    {"HexIsNotRead", "0x37\n", "0  Tidak ditemukan dalam Antrian \n"},
    {"AboveRangeSearchesMaximum", "99999999999\n", "2147483647  Tidak ditemukan dalam Antrian \n"},
    {"BelowRangeSearchesMinimum", "-2147483649\n", "-2147483648  Tidak ditemukan dalam Antrian \n"},
    {"EmptyInputSearchesZero", "", "0  Tidak ditemukan dalam Antrian \n"},
    {"WhiteSpaceOnlySearchesZero", " \n\n", "0  Tidak ditemukan dalam Antrian \n"},
};

class Program : public ::testing::TestWithParam<InputCase> {};

TEST_P(Program, PrintsTheWholeRunExactly) {
    const InputCase& c = GetParam();
    const ProgramRun run = runProgram(ANTRIAN_PATH, {}, {}, kPrompt, c.input);

    EXPECT_TRUE(run.promptBeforeInput) << "the prompt was not on screen before input";
    EXPECT_EQ(run.out, kBeforeInput + c.report + kAfterReport);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Program, ::testing::ValuesIn(kInputs),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ProgramArguments, AreIgnored) {
    const ProgramRun run = runProgram(ANTRIAN_PATH, {"12", "--help", "-x"}, {}, kPrompt, "10\n");

    EXPECT_EQ(run.out, kBeforeInput + "Data : 10 Lokasi 2 langkah didepan HEAD\n" + kAfterReport);
    EXPECT_EQ(run.exitStatus, 0);
}

// The program rebuilt with an allocator that fails the k-th node allocation.
// Its standard output stops where the failed insertion was, and every node
// already made is deleted (any left would be reported on standard error).
struct FailureCase {
    int failingNode;
    std::string out;
};

const std::string kHeading =
    "MODEL DOUBLE LINKED LIST \n"
    "TAMBAH KE-KANAN urutan data masuk 40 12 22\n";
const std::string kAfterRightInsertions =
    kHeading +
    "Tampilan Antrian \n"
    "40  12  22     Head : 40 dan Tail : 22\n"
    "\n"
    "TAMBAH KE-KIRI urutan data masuk 10 33 55\n";

class AllocationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AllocationFailure, StopsWithMessageAndReleasesEveryNode) {
    const FailureCase& c = GetParam();
    const ProgramRun run = runProgram(ANTRIAN_FAILING_NEW_PATH, {},
                               {"ANTRIAN_FAIL_NODE=" + std::to_string(c.failingNode)}, kPrompt,
                               "10\n");

    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "Memori tidak cukup untuk menambah data ke Antrian\n");
    EXPECT_EQ(run.exitStatus, 1);
}

INSTANTIATE_TEST_SUITE_P(NodeAllocations, AllocationFailure,
                         ::testing::Values(FailureCase{1, kHeading}, FailureCase{2, kHeading},
                                           FailureCase{3, kHeading},
                                           FailureCase{4, kAfterRightInsertions},
                                           FailureCase{5, kAfterRightInsertions},
                                           FailureCase{6, kAfterRightInsertions}),
                         [](const auto& row) {
                             return "Node" + std::to_string(row.param.failingNode);
                         });

// With no failure (the seventh node is never asked for) the same build runs
// to the end with nothing left allocated.
TEST(AllocationFailure, SixNodesSucceedAndAreAllDeleted) {
    const ProgramRun run = runProgram(ANTRIAN_FAILING_NEW_PATH, {}, {"ANTRIAN_FAIL_NODE=7"}, kPrompt,
                               "10\n");

    EXPECT_EQ(run.out, kBeforeInput + "Data : 10 Lokasi 2 langkah didepan HEAD\n" + kAfterReport);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
