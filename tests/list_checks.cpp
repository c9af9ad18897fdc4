#include "list_checks.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <unordered_set>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "list.h"

#if defined(__SANITIZE_ADDRESS__)
#define ANTRIAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ANTRIAN_ASAN 1
#endif
#endif

namespace {

// What pattern_new.cpp fills a new block with, and a deleted one.
constexpr unsigned char kNewByte = 0xA5;
constexpr unsigned char kDeletedByte = 0xDD;

bool filledWith(const void* block, std::size_t size, unsigned char byte) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != byte) return false;
    }
    return true;
}

// A link never written holds the new block's fill.
bool neverWritten(const Node* link) {
    const auto bits = reinterpret_cast<std::uintptr_t>(link);
    return filledWith(&bits, sizeof bits, kNewByte);
}

// A node already deleted holds the deleted block's fill, all of it (its
// memory is kept a while for that: pattern_new.cpp).
bool deletedNode(const Node* node) {
    return filledWith(node, sizeof(Node), kDeletedByte);
}

// What is wrong with `node` if it was not made with `new` (where the
// allocator can tell), or "".
std::string notFromNew(const Node* node) {
    if (node == nullptr || madeWithNew == nullptr || madeWithNew(node) || deletedNode(node)) {
        return "";
    }
    const auto address = reinterpret_cast<std::uintptr_t>(node);
#if defined(_WIN32)
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    const bool onStack = address >= low && address < high;
#else
    // A stack is at most a few mebibytes, and other memory lies far from it.
    constexpr std::uintptr_t kStack = std::uintptr_t{8} << 20;
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const bool onStack = address - here < kStack || here - address < kStack;
#endif
    return std::string("points at a node not made with new (") +
           (onStack ? "a local variable, gone when its function returned" : "malloc?") +
           "): list.h's nodes are made with new and deleted with delete";
}

// --- The operation under way, for the messages of a test that cannot end --

char operationName[128] = "the list's code";

// Writes `text` to standard error with no allocation (from a signal too).
void say(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

[[noreturn]] void endWith(const char* what, const char* hint) {
    static char message[512];
    std::snprintf(message, sizeof message, "%s %s%s\n", operationName, what, hint);
    say(message);
    std::_Exit(EXIT_FAILURE);
}

// The CPU time the process has used, in seconds. (On Windows, clock() is
// the time on the clock.)
double cpuSeconds() {
#if defined(_WIN32)
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32U) |
                                   time.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// A test of the list needs milliseconds; one that has used this much CPU time
// is walking for ever.
constexpr double kTestCpuSeconds = 3.0;

// When the test running started, in CPU seconds, or -1 between tests. Not
// a member of the Watchdog: its thread runs until the process ends, after
// GoogleTest has deleted the listener at exit.
std::atomic<double> testStarted{-1};

// Watches each test from another thread: one that uses more than
// kTestCpuSeconds ends the process, naming the operation it was in.
class Watchdog : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest& /*unit*/) override {
        std::thread([] {
            while (true) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const double started = testStarted;
                if (started >= 0 && cpuSeconds() - started > kTestCpuSeconds) {
                    endWith("ran for more than 3 s of CPU time without ending:",
                            " does its walk move on (node = node->next), and do the links end in "
                            "null, not in a circle?");
                }
            }
        }).detach();
    }
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        std::strcpy(operationName, "the list's code");
        testStarted = cpuSeconds();
    }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { testStarted = -1; }
};

#if !defined(ANTRIAN_ASAN) && !defined(_WIN32)
// A crash in the list's code: says which operation, and what the address
// it followed tells of why. (AddressSanitizer says it better, where it runs.)
extern "C" void onCrash(int signal, siginfo_t* info, void* /*context*/);
// An address on the main thread's stack, near its start: a crash near it
// is the stack filled up.
std::uintptr_t stackNearMain = 0;
#elif defined(_WIN32)
// The same on Windows, whose signal says no address.
extern "C" void onCrash(int /*signal*/) {
    endWith("crashed:",
            " it followed a pointer that is null, never written (new Node leaves links unset) or "
            "read from a node after delete.");
}
#endif

struct Guards {
    Guards() {
        ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
#if defined(_WIN32)
        std::signal(SIGSEGV, onCrash);
#elif !defined(ANTRIAN_ASAN)
        // On a stack of its own, so that a recursion without end, which
        // fills the stack, is said too.
        static char crashStack[64 * 1024];
        stack_t alternate{};
        alternate.ss_sp = crashStack;
        alternate.ss_size = sizeof crashStack;
        sigaltstack(&alternate, nullptr);
        stackNearMain = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        struct sigaction action {};
        action.sa_sigaction = onCrash;
        action.sa_flags = static_cast<int>(SA_SIGINFO | SA_RESETHAND | SA_ONSTACK);
        sigaction(SIGSEGV, &action, nullptr);
        sigaction(SIGBUS, &action, nullptr);
#endif
    }
};
const Guards guards;

}  // namespace

#if !defined(ANTRIAN_ASAN) && !defined(_WIN32)
extern "C" void onCrash(int /*signal*/, siginfo_t* info, void* /*context*/) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    const auto high = [&](unsigned char byte) {
        return bytes[sizeof address - 1] == byte && bytes[sizeof address - 2] == byte;
    };
    constexpr std::uintptr_t kStackLimit = std::uintptr_t{64} << 20;
    if (stackNearMain - address < kStackLimit) {
        endWith("crashed:", " it called itself without end (a recursion that never moves on).");
    }
    if (address == 0) {
        // Also what the system reports for a pointer made of either fill.
        endWith("crashed:",
                " it followed a pointer that is null, never written (new Node leaves links unset) "
                "or read from a node after delete.");
    } else if (address < 4096) {
        endWith("crashed:", " it used a null pointer as a node.");
    } else if (high(kNewByte)) {
        endWith("crashed:", " it followed a link never written (new Node leaves links unset).");
    } else if (high(kDeletedByte)) {
        endWith("crashed:", " it used a node after delete, or a link read from one.");
    }
    endWith("crashed:", " it followed a pointer that is no node's.");
}
#endif

void deletedNotMadeWithNew(const void* block) {
    const auto bits = reinterpret_cast<std::uintptr_t>(block);
    if (filledWith(&bits, sizeof bits, kDeletedByte)) {
        endWith("deleted a pointer read from a node after delete:",
                " read what you need from a node before deleting it.");
    }
    endWith("deleted a node not made with new:",
            " only a node made with new may be deleted (a local variable is gone by itself).");
}

bool (*madeWithNew)(const void* node) = nullptr;
std::size_t (*blocksNotDeleted)() = nullptr;

void deletedTwice() {
    endWith("deleted a node twice (dihapus dua kali):",
            " delete each node once; a pointer to a node deleted is not a node to delete.");
}

void calling(const std::string& operation) {
    std::snprintf(operationName, sizeof operationName, "%s", operation.c_str());
}

namespace {

// What is wrong with following `field` of `from` to `to`, or "" if nothing.
std::string unfit(const Node* from, const char* field, const Node* to) {
    const std::string where = "the " + std::string(field) + " of " + std::to_string(from->data);
    if (neverWritten(to)) return where + " was never written";
    if (to != nullptr && deletedNode(to)) return where + " points at a node after delete";
    const std::string notNew = notFromNew(to);
    if (!notNew.empty()) return where + " " + notNew;
    return "";
}

// Follows next from HEAD, at most one node past `expected`, into `forward`,
// checking each link before it is followed; `last` is the last node.
::testing::AssertionResult WalksForward(const Values& expected, Values& forward,
                                        const Node*& last) {
    std::unordered_set<const Node*> passed;
    for (const Node* n = HEAD; n != nullptr && forward.size() <= expected.size(); n = n->next) {
        passed.insert(n);
        std::string problem = unfit(n, "next", n->next);
        if (problem.empty() && passed.count(n->next) == 1) {
            forward.push_back(n->data);
            return ::testing::AssertionFailure()
                   << "following next from HEAD runs in a circle: after "
                   << ::testing::PrintToString(forward) << " it comes back to " << n->next->data;
        }
        if (problem.empty() && n->next != nullptr) problem = unfit(n->next, "prev", n->next->prev);
        if (!problem.empty()) {
            return ::testing::AssertionFailure()
                   << "following next from HEAD gives " << ::testing::PrintToString(forward)
                   << " and then " << n->data << ", and " << problem;
        }
        if (n->next != nullptr && n->next->prev != n) {
            return ::testing::AssertionFailure() << "the node after " << n->data << " at step "
                                                 << forward.size() << " does not point back to it";
        }
        forward.push_back(n->data);
        last = n;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult IsLinkedAs(const Values& expected) {
    if (expected.empty()) {
        if (HEAD == nullptr) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "HEAD is not null in an empty list";
    }
    if (HEAD == nullptr) return ::testing::AssertionFailure() << "HEAD is null";
    if (neverWritten(HEAD)) return ::testing::AssertionFailure() << "HEAD was never written";
    if (deletedNode(HEAD)) {
        return ::testing::AssertionFailure() << "HEAD points at a node after delete";
    }
    if (!notFromNew(HEAD).empty())
        return ::testing::AssertionFailure() << "HEAD " << notFromNew(HEAD);
    if (neverWritten(HEAD->prev)) {
        return ::testing::AssertionFailure() << "HEAD->prev was never written";
    }
    if (HEAD->prev != nullptr) return ::testing::AssertionFailure() << "HEAD->prev is not null";

    Values forward;
    const Node* last = nullptr;
    ::testing::AssertionResult walked = WalksForward(expected, forward, last);
    if (!walked) return walked;
    if (forward != expected) {
        return ::testing::AssertionFailure()
               << "following next from HEAD gives " << ::testing::PrintToString(forward)
               << ", expected " << ::testing::PrintToString(expected);
    }
    if (last != TAIL) return ::testing::AssertionFailure() << "TAIL is not the last node";
    if (TAIL->next != nullptr) return ::testing::AssertionFailure() << "TAIL->next is not null";

    Values backward;
    const Node* first = nullptr;
    for (const Node* n = TAIL; n != nullptr && backward.size() <= expected.size(); n = n->prev) {
        backward.push_back(n->data);
        first = n;
    }
    const Values reversed(expected.rbegin(), expected.rend());
    if (backward != reversed || first != HEAD) {
        return ::testing::AssertionFailure()
               << "following prev from TAIL gives " << ::testing::PrintToString(backward)
               << ", expected " << ::testing::PrintToString(reversed)
               << (first != HEAD ? ", ending elsewhere than at HEAD" : "");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AppendChecked(const Values& values, Values before) {
    for (const std::int32_t value : values) {
        calling("insertKANAN(" + std::to_string(value) + ")");
        insertKANAN(value);
        before.push_back(value);
        ::testing::AssertionResult linked = IsLinkedAs(before);
        if (!linked) return linked << " (after insertKANAN(" << value << "))";
    }
    return ::testing::AssertionSuccess();
}

CapturedCout::Buffer::int_type CapturedCout::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    xsputn(&character, 1);
    return c;
}

std::streamsize CapturedCout::Buffer::xsputn(const char* s, std::streamsize count) {
    text.append(s, static_cast<std::size_t>(count));
    if (text.size() > kLimit) {
        endWith("printed more than a mebibyte:",
                " does its walk move on (node = node->next), and do the links end in null, not in "
                "a circle?");
    }
    return count;
}
