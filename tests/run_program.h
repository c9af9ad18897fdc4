// Runs a built program as a user at a console would, through pipes.
#ifndef ANTRIAN_TESTS_RUN_PROGRAM_H
#define ANTRIAN_TESTS_RUN_PROGRAM_H

#include <string>
#include <vector>

struct ProgramRun {
    std::string out;                 // everything written to standard output
    std::string err;                 // everything written to standard error
    int exitStatus = -1;             // the exit code, or 128 + signal if killed
    bool promptBeforeInput = false;  // output ended with a new prompt before each input was sent
    bool hung = false;               // still running at the deadline, so killed
    double cpuSeconds = 0;           // CPU time it used, user and system
};

// Starts `program` and sends it `inputs` one by one, each once its output
// ends with a `prompt` printed since the input before (waiting up to 5
// seconds for it), then closes its standard input. Input is sent even if the
// prompt never shows, so a program that fails to flush it cannot hang a test.
// A program still running 30 seconds after it started is killed: the run
// reports that it hung, and no process is left behind. (Each wait is many
// times what a run needs on a busy machine: only a hang meets it. Speed is
// judged by the CPU time the run used.) With a
// `memoryLimitKilobytes`, the program may take no more address space than
// that (ulimit -v): an allocation beyond it fails.
ProgramRun runProgram(const std::string& program, const std::string& prompt,
                      const std::vector<std::string>& inputs, long memoryLimitKilobytes = 0);

#endif  // ANTRIAN_TESTS_RUN_PROGRAM_H
