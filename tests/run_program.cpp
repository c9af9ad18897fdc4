#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

constexpr int kPromptWaitMs = 5000;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A pipe whose two ends are closed in the child once it runs the program
// (the child gets its own copies on descriptors 0, 1 and 2).
void openPipe(int (&ends)[2]) {
    check(pipe(ends) == 0, "pipe");
    for (int end : ends) check(fcntl(end, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads whatever the open descriptors in `fds` offer into `sinks`, closing
// each at end of file, until `done` holds, both are closed, or `timeoutMs`
// passes without anything to read (-1: no limit).
template <typename Done>
void drain(int (&fds)[2], std::string* (&sinks)[2], int timeoutMs, Done done) {
    while (!done() && (fds[0] >= 0 || fds[1] >= 0)) {
        pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        const int ready = poll(polled, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        check(ready >= 0, "poll");
        if (ready == 0) return;
        for (int i = 0; i < 2; ++i) {
            if (polled[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i], buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i]);
                fds[i] = -1;
            }
        }
    }
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env, const std::string& prompt,
               const std::string& input) {
    signal(SIGPIPE, SIG_IGN);  // a program that exits early must not kill the test

    int in[2], out[2], err[2];
    openPipe(in);
    openPipe(out);
    openPipe(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    errno = spawned;
    check(spawned == 0, program.c_str());

    ProgramRun run;
    int fds[2] = {out[0], err[0]};
    std::string* sinks[2] = {&run.out, &run.err};
    drain(fds, sinks, kPromptWaitMs, [&] { return endsWith(run.out, prompt); });
    run.promptBeforeInput = endsWith(run.out, prompt);

    // A program that has already exited leaves a closed pipe: EPIPE is fine.
    const ssize_t written = write(in[1], input.data(), input.size());
    check(written >= 0 || errno == EPIPE, "write");
    close(in[1]);
    drain(fds, sinks, -1, [] { return false; });

    int status = 0;
    check(waitpid(pid, &status, 0) == pid, "waitpid");
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
