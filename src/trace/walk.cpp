// What the compiler's instrumentation of the list's code tells (see the
// CMakeLists.txt at the top), where the build has it:
//   - the blocks (ANTRIAN_BLOCKS): the compiler calls a function of its
//     own here at each basic block of the list's code (Clang's
//     trace-pc-guard, GCC's trace-pc), which counts it against the watch's
//     bound on blocks and the stack's floor (watch.h), so that a loop or a
//     recursion that never ends is stopped even when it touches no node;
//   - the walk (ANTRIAN_WALK, Clang only): it also calls one before each
//     store the list's code makes (trace-stores). A store to HEAD, TAIL or
//     temp, or to a local of the list's functions (a `Node*`, or a count or
//     a flag, which the page lists beside the steps), is noted with its
//     place; it is recorded, with the value written, at the next call
//     (steps.h: noteStore, settleStore). That gives each change of a
//     pointer its own line, and shows the pointers that walk the list
//     (`last`, `node`), which the traced Node alone never sees.
//
// A local is found by its place in its function's frame: the compiler calls
// these functions straight from the list's function, whose frame base is
// known here, and the DWARF of the list's file gives each local's offset
// from it (variables.h). Natively (Clang on 64-bit Linux), the frame base is
// the frame pointer that the call saved (an unoptimised build keeps one),
// and the function is the one whose code holds the call's return address.
// In the page (WebAssembly), it is the stack pointer, which these calls
// see as their caller left it only if they keep no frame of their own: so
// each reads it first, in a function that does nothing else, and hands it
// on (an optimiser gives a function that does more a frame where it likes:
// the workshop's compiler gave the block's call one, so that its frames
// and the stores' disagreed, and a loop's local outlived the loop).
// WebAssembly has no return address, so the function is found from the
// place of the code (placeHere), only for a store into the stack.
//
// That place, in WebAssembly, is the module's own to give, with no stack
// trace (runningPlace below): these calls keep the frames of the list's
// code that run, each with the block it is in (its guard, from
// trace-pc-guard) and how many of that block's calls the recorder has heard
// of so far: a call into a function that tells of its entry
// (-finstrument-functions: the list's own, the traced Node's members, the
// library's templates compiled with it), and the calls before a store and a
// comparison. web/blok.js reads, from the module, the offset of each such
// call of each block; the page's script turns a block and a count into
// that offset (tempatBlok in web/code.js), which is the place a stack
// trace would name.

#if defined(ANTRIAN_BLOCKS) || defined(ANTRIAN_WALK)

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "trace/promises.h"
#include "trace/steps.h"
#include "trace/variables.h"
#include "trace/watch.h"

#if !defined(__clang__) && !defined(__wasm__)
#include <unwind.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif
#endif

#ifdef __wasm__
// The code that called: not known (see above).
#define ANTRIAN_CALLER() static_cast<std::uintptr_t>(0)
// The frame base of the function that called: the stack pointer, read by
// Emscripten's library in the page, and by the module's own assembly in the
// workshop (web/bengkel/modul/modul.S).
#ifdef __EMSCRIPTEN__
#include <emscripten/stack.h>
#define ANTRIAN_CALLERS_FRAME() emscripten_stack_get_current()
#else
extern "C" std::uintptr_t antrian_stack_pointer();
#define ANTRIAN_CALLERS_FRAME() antrian_stack_pointer()
#endif
#else
#define ANTRIAN_CALLER() reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))
// The frame pointer that the call saved.
#define ANTRIAN_CALLERS_FRAME() (*static_cast<const std::uintptr_t*>(__builtin_frame_address(0)))
#endif

namespace trace {

#ifdef ANTRIAN_WALK
namespace {

// How far from its frame base a local can lie: further, a store is not to
// one.
constexpr std::int64_t kFrameReach = 4096;

// Whether the function that made the store noted is still running, seen
// from a call made by the list's code at `code` (0: not known) with frame
// `frame`: it is that function, or one it called (a deeper frame).
// Otherwise it has returned, and its frame is gone.
bool storerRunning(std::uintptr_t code, std::uintptr_t frame) {
    const Store& store = notedStore();
    if (store.local == nullptr) return true;
    if (frame != store.frame) return frame < store.frame;
    return code == 0 || (code >= store.function->begin && code < store.function->end);
}

// Any instrumented point of the list's code, at `code` with frame `frame`:
// the store noted is made, and the steps from here on are taken in that
// frame.
[[gnu::noinline]] void passing(std::uintptr_t code, std::uintptr_t frame) {
    if (storeNoted) settleStore(!storerRunning(code, frame));
    if (recording) codeFrame = frame;
}

// A store of `size` bytes about to be made at `address`. Not inlined, so
// that the calls that find nothing to do stay small.
[[gnu::noinline]] void storing(const void* address, std::size_t size, std::uintptr_t code,
                               std::uintptr_t frame) {
    passing(code, frame);
    // A value read and then stored is not compared (`int d = node->data;`).
    if (recording) forgetValueRead();
    const std::array<const void*, 3> globals = {&HEAD, &TAIL, &temp};
    for (std::size_t p = 0; p < globals.size() && size == sizeof(Node*); ++p) {
        if (address != globals[p]) continue;
        if (operationWatched()) notePointerWrite(p, reinterpret_cast<const void*>(code));
        if (recording) noteStore({address, placeHere(), p, nullptr, nullptr, frame});
        return;
    }
    if (!recording) return;
    const std::int64_t offset =
        static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address)) -
        static_cast<std::int64_t>(frame);
    if (offset < -kFrameReach || offset > kFrameReach) return;
    std::uint32_t place = 0;
    if (code == 0) code = place = placeHere();
    const Function* const function = functionAt(code);
    if (function == nullptr) return;
    const Variable* const local = variableAt(*function, offset);
    if (local == nullptr || local->kind == VariableKind::kOther) return;
    if (local->kind == VariableKind::kNodePointer ? size != sizeof(Node*) : size != local->size) {
        return;
    }
    if (place == 0) place = placeHere();
    noteStore({address, place, 0, local, function, frame});
}

}  // namespace
#endif

#if defined(__wasm__) && defined(ANTRIAN_WALK)
namespace {

// A frame of the list's code that runs (see the top): its block's guard
// (null for a function with no blocks of its own: a traced Node's member,
// a library template), the calls of the block heard of so far, and its
// stack pointer.
struct RunningFrame {
    const std::uint32_t* guard = nullptr;
    std::uint32_t calls = 0;
    std::uintptr_t stack = 0;
};
std::vector<RunningFrame> running;  // innermost last
// A block's guard was just seen, and it may be the first block of a
// function that has not told of its entry yet (its entry is told after its
// first block's guard): the frame's block and calls before it.
bool guardJustSeen = false;
RunningFrame beforeGuard;
BlockPlace blockPlace = nullptr;

// A call heard of from the innermost frame.
void heardCall() {
    guardJustSeen = false;
    if (!running.empty()) ++running.back().calls;
}

void blockEntered(const std::uint32_t* guard, std::uintptr_t stack) {
    // Frames a throw has left, deeper than this one, are gone.
    while (!running.empty() && running.back().stack < stack) running.pop_back();
    if (running.empty()) {
        running.push_back({});
        beforeGuard = {};
    } else {
        beforeGuard = running.back();
    }
    running.back() = {guard, 0, stack};
    guardJustSeen = true;
}

void functionEntered(std::uintptr_t stack) {
    // The guard just seen, in this frame, was this function's first block
    // (told before its entry): the caller's frame is as it was before it,
    // and has made one more call. (A function with no frame of its own
    // that is called first thing in a block is taken for that block's
    // function: the unoptimised code gives one to every function with a
    // parameter or a local.)
    if (guardJustSeen && !running.empty() && running.back().stack == stack) {
        guardJustSeen = false;
        const RunningFrame entered = running.back();
        if (beforeGuard.stack == 0) return;  // called from outside the list's code
        running.back() = beforeGuard;
        ++running.back().calls;
        running.push_back(entered);
        return;
    }
    heardCall();
    running.push_back({nullptr, 0, stack});
}

void functionLeft() {
    guardJustSeen = false;
    if (!running.empty()) running.pop_back();
}

// The place of frame `depth` of the list's code that has blocks of its
// own, from the innermost (0), or 0.
std::uint32_t placeOfFrame(std::size_t depth) {
    if (blockPlace == nullptr) return 0;
    for (std::size_t i = running.size(); i-- > 0;) {
        if (running[i].guard == nullptr) continue;
        if (depth-- == 0) return blockPlace(running[i].guard, running[i].calls);
    }
    return 0;
}

}  // namespace

void findBlockPlacesWith(BlockPlace place) {
    blockPlace = place;
}

void forgetRunningCode() {
    running.clear();
    guardJustSeen = false;
}

std::uint32_t runningPlace() {
    return placeOfFrame(0);
}

std::uint32_t runningRecursion() {
    const std::uint32_t second = placeOfFrame(1);
    const std::uint32_t third = placeOfFrame(2);
    return third != 0 && lineOf(second) == lineOf(third) ? second : 0;
}
#endif

#ifdef ANTRIAN_BLOCKS
namespace {

#if !defined(__clang__) && !defined(__wasm__)
// GCC declares its instrumentation's function as one that never throws, so
// where a frame of the list's code has cleanups to run (a destructor: a
// local node, a std::string), a throw from that call ends the program. A
// frame with no such table is unwound as any other. Where the function is
// one with a table, the operation is left by a jump back to
// Operation::run instead, which runs none of the frames' destructors;
// sweepLocalNodes has done the recorder's part of theirs.

// Whether the frame of the code at `code` has a table of cleanups and
// handlers, as the unwinder finds its frames from here. (Windows's unwinder
// gives a backtrace no frame's table: there, taken to have one, always.)
#ifndef _WIN32
struct FrameSought {
    std::uintptr_t code = 0;
    bool hasTable = true;  // if not found: the safe answer
};
_Unwind_Reason_Code lookAtFrame(_Unwind_Context* context, void* argument) {
    auto& sought = *static_cast<FrameSought*>(argument);
    if (_Unwind_GetIP(context) != sought.code) return _URC_NO_REASON;
    sought.hasTable = _Unwind_GetLanguageSpecificData(context) != nullptr;
    return _URC_END_OF_STACK;
}
bool hasTable(std::uintptr_t code) {
    FrameSought sought{code};
    _Unwind_Backtrace(&lookAtFrame, &sought);
    return sought.hasTable;
}
#else
bool hasTable(std::uintptr_t /*code*/) {
    return true;
}
#endif

// The code that called the block's function, for stopFromBlock.
std::uintptr_t blockCaller = 0;
#endif

}  // namespace

void stopFromBlock() {
    sweepLocalNodes();
#if !defined(__clang__) && !defined(__wasm__)
    if (hasTable(blockCaller)) {
#ifdef __SANITIZE_ADDRESS__
        __asan_handle_no_return();  // the frames left keep no poison of AddressSanitizer's
#endif
        __builtin_longjmp(stopLanding, 1);
    }
#endif
    throw Stop();
}

#endif

}  // namespace trace

// A call of the list's code that its frame counts (see the top), in
// WebAssembly.
#if defined(__wasm__) && defined(ANTRIAN_WALK)
#define ANTRIAN_HEARD() trace::heardCall()
#else
#define ANTRIAN_HEARD() static_cast<void>(0)
#endif

#ifdef ANTRIAN_WALK
namespace trace {
namespace {

// What the compiler's calls below tell, each with the code that called and
// its frame, which the call read first (see the top).
[[gnu::noinline]] void blockOfList([[maybe_unused]] const std::uint32_t* guard, std::uintptr_t code,
                                   std::uintptr_t frame) {
#ifdef __wasm__
    blockEntered(guard, frame);
#endif
    if (countBlock(frame)) stopFromBlock();
    if (!storeNoted && !recording) return;
    passing(code, frame);
}
#ifdef __wasm__
[[gnu::noinline]] void entryOfList(std::uintptr_t frame) {
    functionEntered(frame);
}
#endif
[[gnu::noinline]] void returnOfList(std::uintptr_t code, std::uintptr_t frame) {
#ifdef __wasm__
    functionLeft();
#endif
    if (!storeNoted) return;
    passing(code, frame);
}

}  // namespace
}  // namespace trace
#endif

// The functions the compiler calls. Each reads where it was called from
// first, before anything else it does.
extern "C" {

#if defined(__clang__) || defined(__wasm__)

// NOLINTNEXTLINE(bugprone-reserved-identifier): the compiler's name
void __sanitizer_cov_trace_pc_guard_init(std::uint32_t* /*start*/, std::uint32_t* /*stop*/) {}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
void __sanitizer_cov_trace_pc_guard([[maybe_unused]] std::uint32_t* guard) {
#ifdef ANTRIAN_WALK
    trace::blockOfList(guard, ANTRIAN_CALLER(), ANTRIAN_CALLERS_FRAME());
#else
    if (trace::countBlock(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)))) {
        trace::stopFromBlock();
    }
#endif
}

#else

// NOLINTNEXTLINE(bugprone-reserved-identifier): the compiler's name
void __sanitizer_cov_trace_pc() {
    if (!trace::watching) return;
    if (!trace::countBlock(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)))) return;
    trace::blockCaller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    trace::stopFromBlock();
}

#endif

// Each comparison the list's code makes (trace-cmp), of operands of 1 to 8
// bytes, one of them a constant (const_cmp) or not. One of 4 bytes, as a
// node's value is, is the step of comparing the value just read, while
// recording (steps.h: noteComparison); the others (of pointers, of a
// switch, of floating point) tell nothing.
// NOLINTBEGIN(bugprone-reserved-identifier): the compiler's names
void __sanitizer_cov_trace_cmp4(std::uint32_t a, std::uint32_t b) {
    ANTRIAN_HEARD();
    if (trace::recording) trace::noteComparison(a, b);
}
void __sanitizer_cov_trace_const_cmp4(std::uint32_t a, std::uint32_t b) {
    ANTRIAN_HEARD();
    if (trace::recording) trace::noteComparison(a, b);
}
#define ANTRIAN_NOT_A_VALUE(size, type)                                  \
    void __sanitizer_cov_trace_cmp##size(type /*a*/, type /*b*/) {       \
        ANTRIAN_HEARD();                                                 \
    }                                                                    \
    void __sanitizer_cov_trace_const_cmp##size(type /*a*/, type /*b*/) { \
        ANTRIAN_HEARD();                                                 \
    }
ANTRIAN_NOT_A_VALUE(1, std::uint8_t)
ANTRIAN_NOT_A_VALUE(2, std::uint16_t)
ANTRIAN_NOT_A_VALUE(8, std::uint64_t)
#undef ANTRIAN_NOT_A_VALUE
void __sanitizer_cov_trace_switch(std::uint64_t /*value*/, std::uint64_t* /*cases*/) {
    ANTRIAN_HEARD();
}
#if !defined(__clang__)
void __sanitizer_cov_trace_cmpf(float /*a*/, float /*b*/) {}
void __sanitizer_cov_trace_cmpd(double /*a*/, double /*b*/) {}
#endif
// NOLINTEND(bugprone-reserved-identifier)

#ifdef ANTRIAN_WALK

// The list's code also tells of each function's entry and return
// (-finstrument-functions): as it returns, a store it made just before is
// recorded while its frame is still there, which the next call, in its
// caller, would find taken by another frame.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the compiler's name
void __cyg_profile_func_enter(void* /*function*/, void* /*site*/) {
#ifdef __wasm__
    trace::entryOfList(ANTRIAN_CALLERS_FRAME());
#endif
}
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void __cyg_profile_func_exit(void* /*function*/, void* /*site*/) {
    trace::returnOfList(ANTRIAN_CALLER(), ANTRIAN_CALLERS_FRAME());
}

#ifdef __EMSCRIPTEN__
// Where those calls are handed the address their function returns to,
// which WebAssembly does not have and they do not need: Emscripten's own,
// which reads it from the JavaScript stack at every call, is not wanted.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void* emscripten_return_address(int /*level*/) {
    return nullptr;
}
#endif

#endif

#ifdef ANTRIAN_WALK

// A store of each size: to a pointer, or to a local that holds a number
// or a flag.
#define ANTRIAN_STORE(size)                                                       \
    void __sanitizer_cov_store##size(void* address) {                             \
        ANTRIAN_HEARD();                                                          \
        if (!trace::storeNoted && !trace::recording) return;                      \
        trace::storing(address, size, ANTRIAN_CALLER(), ANTRIAN_CALLERS_FRAME()); \
    }
ANTRIAN_STORE(1)
ANTRIAN_STORE(2)
ANTRIAN_STORE(4)
ANTRIAN_STORE(8)
ANTRIAN_STORE(16)

#endif

}  // extern "C"

#endif
