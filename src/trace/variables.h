// The local variables and parameters of the list's own functions, where
// the build can tell (see walk.cpp): their names, types and places in their
// function's stack frame, as the DWARF that the build gives the list's file
// describes them. Natively they are read from the program itself; the page
// hands them in (addListVariable).
#ifndef ANTRIAN_TRACE_VARIABLES_H
#define ANTRIAN_TRACE_VARIABLES_H

#include <cstdint>
#include <string>
#include <vector>

#include "trace/trace.h"  // Variable, VariableKind, addListVariable

namespace trace {

// A function of the list's file: its code, from `begin` up to `end`
// (addresses in the program as loaded; in the page, byte offsets in the
// module), and its variables, parameters first, in the order the source
// declares them.
struct Function {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::string name;
    std::vector<Variable> variables;
};

// The function of the list's file whose code holds `address`, or null (other
// code, or no such DWARF in the program). Read on the first call.
const Function* functionAt(std::uintptr_t address);

// The variable of `function` at `offset` from its frame base, or null.
const Variable* variableAt(const Function& function, std::int64_t offset);

}  // namespace trace

#endif  // ANTRIAN_TRACE_VARIABLES_H
