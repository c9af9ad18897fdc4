// What the console's trace reads of the program's own debugging
// information (lines.cpp, variables.cpp): a section of the program's ELF
// file, only where the build can tell (64-bit Linux: see the CMakeLists.txt
// at the top), whose fields it reads with dwarf::Reader.
#ifndef ANTRIAN_TRACE_DWARF_H
#define ANTRIAN_TRACE_DWARF_H

#include <string>
#include <vector>

#include "dwarf/reader.h"

namespace trace::dwarf {

// Reads the section `name` of the ELF file `path`, or returns false (not
// found, compressed, or a 32-bit program).
bool readSection(const char* path, const std::string& name, std::vector<unsigned char>& out);

// Reads the section `name` of the program running, from its own file:
// /proc/self/exe, or, where no /proc is mounted (a chroot), the file it was
// started as, if that file has the build ID of the program running.
bool readProgramSection(const std::string& name, std::vector<unsigned char>& out);

// The reader of a DWARF section's fields (src/dwarf/reader.h), as the
// trace's readers name it.
using ::dwarf::Reader;

}  // namespace trace::dwarf

#endif  // ANTRIAN_TRACE_DWARF_H
