// The programs as a user at a terminal meets them: each prompt must be on
// screen before the program waits for what the user types. (What they print
// for each input is checked byte for byte by the whole-run tests in
// CMakeLists.txt.)

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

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

}  // namespace
