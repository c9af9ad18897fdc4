// The programs as a user at a terminal meets them: each prompt must be on
// screen before the program waits for what the user types. (What they print
// for each input is checked byte for byte by the whole-run tests in
// CMakeLists.txt.)

#include <string>

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

// Limits for the 100 MB line. In CPU time, which a busy machine does not
// stretch: every build needs less than 0.1 s, reading a piece of the line
// at a time; one that read a character a time, through a call each, would
// need seconds. A program that kept the line would
// need 100 MB at least: it runs with 32 MB of address space, more than the
// explorer needs. (Not under AddressSanitizer, which reserves far more
// address space than it uses.)
constexpr double kLongLineCpuSeconds = 1.0;
#if defined(__SANITIZE_ADDRESS__)
constexpr long kLongLineKilobytes = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kLongLineKilobytes = 0;
#else
constexpr long kLongLineKilobytes = 32L * 1024;
#endif
#else
constexpr long kLongLineKilobytes = 32L * 1024;
#endif

TEST(ProgramPrompt, IsOnScreenBeforeInputIsRead) {
    const ProgramRun run = runProgram(ANTRIAN_PATH, "MASUKKAN ANGKA YG AKAN DICARI  ", {"10\n"});

    ASSERT_FALSE(run.hung) << "the program was still running at the deadline";
    EXPECT_TRUE(run.promptBeforeInput) << "output before any input was sent:\n" << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(ExplorerPrompt, IsOnScreenBeforeEachCommandIsRead) {
    const ProgramRun run = runProgram(ANTRIAN_JELAJAH_PATH, "jelajah> ",
                                      {"kanan 1\n", "bukan perintah\n", "tampil\n", "keluar\n"});

    ASSERT_FALSE(run.hung) << "the explorer was still running at the deadline";
    EXPECT_TRUE(run.promptBeforeInput) << "output:\n" << run.out;
    EXPECT_EQ(run.exitStatus, 0);
}

// A line of 100 MB (here a number after kanan) is refused with one short
// message, without being kept: quickly, in little memory, and the list is
// as it was.
TEST(ExplorerLongLine, IsRefusedQuicklyInLittleMemory) {
    std::string line = "kanan ";
    line.append(100'000'000, '7').append("\n");
    const ProgramRun run = runProgram(ANTRIAN_JELAJAH_PATH, "jelajah> ",
                                      {"kanan 1\n", line, "tampil\n"}, kLongLineKilobytes);

    ASSERT_FALSE(run.hung) << "the explorer was still running at the deadline";
    EXPECT_EQ(run.err, "Baris lebih dari 256 karakter, tidak dibaca\n");
    EXPECT_NE(run.out.find("1     Head : 1 dan Tail : 1\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_LT(run.cpuSeconds, kLongLineCpuSeconds);
}

}  // namespace
