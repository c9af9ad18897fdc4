// What the page's script calls: the explorer's page interface, as C
// functions of the WebAssembly module. Each returns JSON that stays valid
// until the next call. The same for the workshop's module, which its worker
// links without Emscripten (web/bengkel/rakit.js): there, the two functions
// the module asks the script are imports of "antrian", which
// web/bengkel/penjalan.js gives.

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdint>
#include <string>

#include "explorer/page.h"
#include "trace/trace.h"

#ifdef __EMSCRIPTEN__

// The place of a call of the list's code, as the module knows it (a block
// and how many of its calls were made: src/trace/walk.cpp): its byte offset
// in the module, which Module.tempatBlok, from code.js, reads from the table
// of blocks that the build made (web/blok.js), or 0.
// NOLINTNEXTLINE: Emscripten's macro for a function written in JavaScript
EM_JS(std::uint32_t, tempatBlok, (const std::uint32_t* penjaga, std::uint32_t panggilan),
      { return Module['tempatBlok'] ? Module['tempatBlok'](penjaga, panggilan) : 0; });

// The line of the list's file at a place (a byte offset in the module), or
// 0: Module.barisKode, from code.js, reads it from the line table.
// NOLINTNEXTLINE: Emscripten's macro for a function written in JavaScript
EM_JS(std::uint32_t, barisKode, (std::uint32_t tempat),
      { return Module['barisKode'] ? Module['barisKode'](tempat) : 0; });

#else

extern "C" {
[[clang::import_module("antrian"), clang::import_name("tempatBlok")]] std::uint32_t tempatBlok(
    const std::uint32_t* penjaga, std::uint32_t panggilan);
[[clang::import_module("antrian"), clang::import_name("barisKode")]] std::uint32_t barisKode(
    std::uint32_t tempat);
}

#endif

namespace {

explorer::Page page;
std::string answer;

}  // namespace

extern "C" {

// Runs one command line (UTF-8) and returns explorer::Page::run's answer.
const char* jalankan(const char* line) {
    // Each step is given its place in the list's code, and a stop inside a
    // recursion the call it repeats.
    trace::findBlockPlacesWith(&tempatBlok);
    trace::findPlacesWith(&trace::runningPlace, &barisKode);
    trace::findRecursionsWith(&trace::runningRecursion);
    answer = page.run(line);
    return answer.c_str();
}

// Hands in one variable of a function of the list's file (`begin` to `end`,
// byte offsets in the module): its name, its offset from the frame base,
// its kind (0 a Node*, 1 a signed and 2 an unsigned integer, 3 a bool, 4
// another), its size, and the lines of the block it is declared in (0 and 0
// for the function's whole body). The page's script calls it for each
// variable of the table that the build made (sumber.mjs), before the first
// command.
void kenalVariabel(std::uint32_t begin, std::uint32_t end, std::int32_t offset, std::int32_t kind,
                   std::uint32_t size, std::uint32_t firstLine, std::uint32_t lastLine,
                   const char* name) {
    constexpr trace::VariableKind kKinds[] = {
        trace::VariableKind::kNodePointer, trace::VariableKind::kSigned,
        trace::VariableKind::kUnsigned, trace::VariableKind::kBool, trace::VariableKind::kOther};
    const trace::VariableKind known =
        kind >= 0 && kind < 5 ? kKinds[kind] : trace::VariableKind::kOther;
    trace::addListVariable(begin, end, {name, offset, known, size, firstLine, lastLine});
}

// Returns the list as it is (explorer::Page::list).
const char* antrian() {
    answer = explorer::Page::list();
    return answer.c_str();
}

}  // extern "C"
