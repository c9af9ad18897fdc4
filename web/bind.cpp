// What the page's script calls: the explorer's page interface, as C
// functions of the WebAssembly module. Each returns JSON that stays valid
// until the next call.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "explorer/page.h"
#include "trace/trace.h"

// The place of the list's code that is running now: the page's script
// (Module.tempatKode, from code.js) reads the JavaScript stack, in which
// each WebAssembly frame names its byte offset in the module, and gives
// the offset of the innermost frame in the list's own code, or 0.
// NOLINTNEXTLINE: Emscripten's macro for a function written in JavaScript
EM_JS(std::uint32_t, tempatKode, (),
      { return Module['tempatKode'] ? Module['tempatKode'](new Error().stack) : 0; });

namespace {

explorer::Page page;
std::string answer;

}  // namespace

extern "C" {

// Runs one command line (UTF-8) and returns explorer::Page::run's answer.
const char* jalankan(const char* line) {
    trace::findPlacesWith(&tempatKode);  // each step is given its place in the list's code
    answer = page.run(line);
    return answer.c_str();
}

// Returns the list as it is (explorer::Page::list).
const char* antrian() {
    answer = explorer::Page::list();
    return answer.c_str();
}

}  // extern "C"
