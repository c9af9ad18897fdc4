// The program as a user at a terminal meets it: the prompt must be on screen
// before the program waits for the number. (What it prints for each input is
// checked byte for byte by the whole-run tests in CMakeLists.txt.)

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

TEST(ProgramPrompt, IsOnScreenBeforeInputIsRead) {
    const ProgramRun run = runProgram(ANTRIAN_PATH, "MASUKKAN ANGKA YG AKAN DICARI  ", "10\n");

    ASSERT_FALSE(run.hung) << "the program was still running at the deadline";
    EXPECT_TRUE(run.promptBeforeInput) << "output before any input was sent:\n" << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
