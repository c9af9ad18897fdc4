// What the page's script calls: the explorer's page interface, as C
// functions of the WebAssembly module. Each returns JSON that stays valid
// until the next call.

#include <string>

#include "explorer/page.h"

namespace {

explorer::Page page;
std::string answer;

}  // namespace

extern "C" {

// Runs one command line (UTF-8) and returns explorer::Page::run's answer.
const char* jalankan(const char* line) {
    answer = page.run(line);
    return answer.c_str();
}

// Returns the list as it is (explorer::Page::list).
const char* antrian() {
    answer = explorer::Page::list();
    return answer.c_str();
}

}  // extern "C"
