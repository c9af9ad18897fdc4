// Lines of the list's own source file for the console's trace: where the
// build can tell (Linux, with the line table that the build gives the
// traced list), each step names the line of the list's code that took it.
#ifndef ANTRIAN_TRACE_LINES_H
#define ANTRIAN_TRACE_LINES_H

#include <cstdint>

#include "trace/trace.h"

namespace trace {

// A place finder (see findPlacesWith) whose places are lines of the list's
// file, 1 and up: of the innermost frame on the stack in that file's code.
// Null where the build cannot tell (not 64-bit Linux). In a program without
// the line table of the list's file (a stripped one), every place is 0.
PlaceFinder lineFinder();

// Where the innermost function of the list's file that is running was
// called from, if that call is one of a recursion: the line of the call
// that the frames below it repeat (a function of the list's file called
// again and again from one line), or 0. Null where the build cannot tell.
PlaceFinder recursionFinder();

// The line of the list's file whose code holds `address` (in the program as
// loaded), or 0: of other code, or where the build cannot tell.
std::uint32_t lineOfCode(std::uintptr_t address);

// The first and last line of the list's file whose code lies from `begin`
// up to `end` (addresses as loaded), or 0 and 0.
void linesOfCode(std::uintptr_t begin, std::uintptr_t end, std::uint32_t& first,
                 std::uint32_t& last);

// Where the line table of the list's file starts in the program's
// .debug_line (the unit that its compile unit names), and where the program
// was loaded; false where there is no such table.
bool listLineUnit(std::uint64_t& unit, std::uint64_t& loadedAt);

}  // namespace trace

#endif  // ANTRIAN_TRACE_LINES_H
