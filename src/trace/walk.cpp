// The walk made visible: where the build compiles the list's file with
// Clang's SanitizerCoverage (trace-pc-guard and trace-stores: see the
// CMakeLists.txt at the top), the compiler calls the functions below from
// the list's code, one before each store it makes and one at each of its
// basic blocks. A store to HEAD, TAIL or temp, or to a local `Node*` of the
// list's functions, is noted with its place; it is recorded as a step, with
// the value written, at the next call (steps.h: noteStore, settleStore).
// That gives each change of a pointer its own line, and shows the pointers
// that walk the list (`last`, `node`), which the traced Node alone never
// sees.
//
// A local is found by its place in its function's frame: the compiler calls
// these functions straight from the list's function, whose frame base (an
// unoptimised build keeps it in the frame pointer) is the one saved by the
// call's own frame, and the DWARF of the list's file gives each local's
// offset from it (variables.h). Only where the build can read that DWARF
// (ANTRIAN_WALK: Clang on 64-bit Linux).

#ifdef ANTRIAN_WALK

#include <array>
#include <cstddef>
#include <cstdint>

#include "trace/steps.h"
#include "trace/variables.h"

namespace trace {
namespace {

// The frame base of the function that called the one this is inlined into:
// the frame pointer its call saved.
#define ANTRIAN_CALLERS_FRAME() \
    (*static_cast<const std::uintptr_t*>(__builtin_frame_address(0)))  // NOLINT

// Whether the function that made the store noted is still running, seen
// from a call made by the list's code at `address` with frame `frame`: it
// is that function, or one it called (a deeper frame). Otherwise it has
// returned, and its frame is gone.
bool storerRunning(std::uintptr_t address, std::uintptr_t frame) {
    const Store& store = notedStore();
    if (store.local == nullptr) return true;
    if (frame != store.frame) return frame < store.frame;
    return address >= store.function->begin && address < store.function->end;
}

// A store of a pointer's size about to be made at `address` by the list's
// code at `code`, whose frame is `frame`. Not inlined, so that the calls
// that find nothing to do (no recording, nothing noted) stay small.
[[gnu::noinline]] void storing(const void* address, std::uintptr_t code, std::uintptr_t frame) {
    if (storeNoted) settleStore(!storerRunning(code, frame));
    if (!recording) return;
    const std::array<const void*, 3> globals = {&HEAD, &TAIL, &temp};
    for (std::size_t p = 0; p < globals.size(); ++p) {
        if (address == globals[p]) {
            noteStore({address, placeHere(), p, nullptr, nullptr, 0});
            return;
        }
    }
    const Function* const function = functionAt(code);
    if (function == nullptr) return;
    const std::int64_t offset =
        static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address)) -
        static_cast<std::int64_t>(frame);
    const Variable* const local = variableAt(*function, offset);
    if (local == nullptr || local->kind != VariableKind::kNodePointer) return;
    noteStore({address, placeHere(), 0, local, function, frame});
}

// Any other instrumented point: the store noted is made.
[[gnu::noinline]] void passing(std::uintptr_t code, std::uintptr_t frame) {
    if (storeNoted) settleStore(!storerRunning(code, frame));
}

}  // namespace
}  // namespace trace

// The functions the compiler calls. Each reads its own return address and
// its caller's frame first, before anything else it does.
extern "C" {

void __sanitizer_cov_trace_pc_guard_init(std::uint32_t* /*start*/, std::uint32_t* /*stop*/) {}

void __sanitizer_cov_trace_pc_guard(std::uint32_t* /*guard*/) {
    if (!trace::storeNoted) return;
    trace::passing(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                   ANTRIAN_CALLERS_FRAME());
}

void __sanitizer_cov_store8(void* address) {
    if (!trace::storeNoted && !trace::recording) return;
    trace::storing(address, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                   ANTRIAN_CALLERS_FRAME());
}

// Stores of other sizes: no pointer, but the store noted is made.
#define ANTRIAN_PASSING_STORE(size)                                                   \
    void __sanitizer_cov_store##size(void* /*address*/) {                             \
        if (!trace::storeNoted) return;                                               \
        trace::passing(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), \
                       ANTRIAN_CALLERS_FRAME());                                      \
    }
ANTRIAN_PASSING_STORE(1)
ANTRIAN_PASSING_STORE(2)
ANTRIAN_PASSING_STORE(4)
ANTRIAN_PASSING_STORE(16)

}  // extern "C"

#endif
