// The walk made visible: where the build compiles the list's file with
// Clang's SanitizerCoverage (trace-pc-guard and trace-stores: see the
// CMakeLists.txt at the top), the compiler calls the functions below from
// the list's code, one before each store it makes and one at each of its
// basic blocks. A store to HEAD, TAIL or temp, or to a local of the list's
// functions (a `Node*`, or a count or a flag, which the page lists beside
// the steps), is noted with its place; it is recorded, with the value
// written, at the next call (steps.h: noteStore, settleStore).
// That gives each change of a pointer its own line, and shows the pointers
// that walk the list (`last`, `node`), which the traced Node alone never
// sees.
//
// A local is found by its place in its function's frame: the compiler calls
// these functions straight from the list's function, whose frame base is
// known here, and the DWARF of the list's file gives each local's offset
// from it (variables.h). Natively (Clang on 64-bit Linux), the frame base is
// the frame pointer that the call saved (an unoptimised build keeps one),
// and the function is the one whose code holds the call's return address.
// In the page (WebAssembly), it is the stack pointer, which these calls,
// keeping no frame of their own, see as their caller left it; WebAssembly
// has no return address, so the function is found from the place of the
// code (placeHere), only for a store into the stack. Only where the build
// defines ANTRIAN_WALK.

#ifdef ANTRIAN_WALK

#include <array>
#include <cstddef>
#include <cstdint>

#include "trace/steps.h"
#include "trace/variables.h"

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
    if (!recording) return;
    const std::array<const void*, 3> globals = {&HEAD, &TAIL, &temp};
    for (std::size_t p = 0; p < globals.size() && size == sizeof(Node*); ++p) {
        if (address == globals[p]) {
            noteStore({address, placeHere(), p, nullptr, nullptr, frame});
            return;
        }
    }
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
}  // namespace trace

// The functions the compiler calls. Each reads where it was called from
// first, before anything else it does.
extern "C" {

void __sanitizer_cov_trace_pc_guard_init(std::uint32_t* /*start*/, std::uint32_t* /*stop*/) {}

void __sanitizer_cov_trace_pc_guard(std::uint32_t* /*guard*/) {
    if (!trace::storeNoted && !trace::recording) return;
    trace::passing(ANTRIAN_CALLER(), ANTRIAN_CALLERS_FRAME());
}

// A store of each size: to a pointer, or to a local that holds a number
// or a flag.
#define ANTRIAN_STORE(size)                                                       \
    void __sanitizer_cov_store##size(void* address) {                             \
        if (!trace::storeNoted && !trace::recording) return;                      \
        trace::storing(address, size, ANTRIAN_CALLER(), ANTRIAN_CALLERS_FRAME()); \
    }
ANTRIAN_STORE(1)
ANTRIAN_STORE(2)
ANTRIAN_STORE(4)
ANTRIAN_STORE(8)
ANTRIAN_STORE(16)

}  // extern "C"

#endif
