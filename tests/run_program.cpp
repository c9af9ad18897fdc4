#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// Not declared by the headers of every POSIX system.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

using Clock = std::chrono::steady_clock;

// How long the program may take to show its prompt, and to run to its end.
// It needs milliseconds, or a second for a line of 100 MB; a program still
// running at the deadline has hung.
constexpr std::chrono::seconds kPromptWait{5};
constexpr std::chrono::seconds kDeadline{30};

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

// The CPU time, user and system, of the children this process has waited for.
double childrenCpuSeconds() {
    rusage usage{};
    check(getrusage(RUSAGE_CHILDREN, &usage) == 0, "getrusage");
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads whatever the open descriptors in `fds` offer into `sinks`, closing
// each at end of file, until `done` holds, both are closed, or the deadline
// passes.
template <typename Done>
void drain(int (&fds)[2], std::string* (&sinks)[2], Clock::time_point deadline, Done done) {
    while (!done() && (fds[0] >= 0 || fds[1] >= 0)) {
        pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        const int ready = poll(polled, 2, millisecondsUntil(deadline));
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

// Writes all of `text` to `fd`; a program that has already exited leaves a
// closed pipe, and the rest is dropped.
void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EPIPE) return;
        check(written >= 0, "write");
        done += static_cast<std::size_t>(written);
    }
}

// Waits for `pid` to end, killing it if it is still running at the deadline.
// Returns its wait status, and whether it had to be killed.
std::pair<int, bool> reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        check(ended >= 0 || errno == EINTR, "waitpid");
        if (ended == pid) return {status, false};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
    return {status, true};
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::string& prompt,
                      const std::vector<std::string>& inputs, long memoryLimitKilobytes) {
    signal(SIGPIPE, SIG_IGN);  // a program that exits early must not kill the test

    int in[2];
    int out[2];
    int err[2];
    openPipe(in);
    openPipe(out);
    openPipe(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    // With a memory limit, a shell sets it and then becomes the program.
    const std::string shell = "/bin/sh";
    const std::string script =
        "ulimit -v " + std::to_string(memoryLimitKilobytes) + " && exec \"$0\"";
    std::vector<char*> argv;
    if (memoryLimitKilobytes > 0) {
        argv = {const_cast<char*>(shell.c_str()), const_cast<char*>("-c"),
                const_cast<char*>(script.c_str())};
    }
    argv.push_back(const_cast<char*>(program.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    errno = spawned;
    check(spawned == 0, program.c_str());

    const Clock::time_point started = Clock::now();
    const double cpuBefore = childrenCpuSeconds();
    ProgramRun run;
    int fds[2] = {out[0], err[0]};
    std::string* sinks[2] = {&run.out, &run.err};
    run.promptBeforeInput = true;
    for (const std::string& input : inputs) {
        // Wait for a prompt printed after the input sent before this one.
        const std::size_t before = run.out.size();
        drain(fds, sinks, Clock::now() + kPromptWait,
              [&] { return run.out.size() > before && endsWith(run.out, prompt); });
        run.promptBeforeInput = run.promptBeforeInput && endsWith(run.out, prompt);

        writeAll(in[1], input);
    }
    close(in[1]);
    drain(fds, sinks, started + kDeadline, [] { return false; });
    for (int fd : fds) {
        if (fd >= 0) close(fd);
    }

    const auto [status, killed] = reap(pid, started + kDeadline);
    run.cpuSeconds = childrenCpuSeconds() - cpuBefore;  // this run's: its process is reaped
    run.hung = killed;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
