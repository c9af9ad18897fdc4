// A learner's operation misspelt, as the compiler sees it: cariDll where
// list.h declares cariDLL. Compiled as a learner's file is, the compiler
// names it on this file's own line, not at link time.

#include "list.h"

void cariDll(std::int32_t value) {
    static_cast<void>(value);
}
