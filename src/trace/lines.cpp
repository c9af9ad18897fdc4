// The console's place finder: the line of the list's source file that is
// running, found from the return addresses on the stack (the unwinder of
// the C++ runtime) and the program's own DWARF line table of that file,
// read from the program's file (dwarf.h). The traced list is compiled
// unoptimised with a DWARF 4 line table for it (see the CMakeLists.txt at
// the top), so that each call it makes has the line of its own statement;
// the list's file is the one whose line table holds the code of insertKANAN.

#include "trace/lines.h"

#ifdef ANTRIAN_CONSOLE_LINES

#include <link.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "trace/dwarf.h"

namespace trace {
namespace {

using dwarf::Reader;

// A piece of the code of the list's unit, from `begin` (an address in the
// program as linked) to the next piece's: of `line` of the list's file, or
// 0, of another file (a header's) or of no code.
struct Piece {
    std::uint64_t begin = 0;
    std::uint32_t line = 0;
    bool end = false;     // where a sequence of code ends: another may begin there
    std::size_t row = 0;  // its place in the line table
};

// The code of the list's unit, as its line table gives it, and where the
// program was loaded; no pieces where the program has no such table.
struct Table {
    std::vector<Piece> pieces;  // by address
    std::uint64_t loadedAt = 0;
    std::uint64_t unit = 0;  // where its unit starts in .debug_line
};

// A row of a line table: the code from `address` on is of `line` of `file`.
struct Row {
    std::uint64_t address = 0;
    std::uint64_t file = 1;
    std::uint32_t line = 1;
    bool end = false;  // the end of a sequence: no code from here on
};

// The line program of one unit of the table (DWARF 2 to 4): a header that
// says what its opcodes mean, then the opcodes that give the rows.
class LineProgram {
public:
    // Reads the header at `reader`; false for a unit it cannot read
    // (another version of DWARF).
    bool readHeader(Reader& reader) {
        const auto version = reader.fixed<std::uint16_t>();
        if (version < 2 || version > 4) return false;
        const std::uint64_t headerLength = reader.fixed<std::uint32_t>();
        if (!reader.has(headerLength)) return false;
        const unsigned char* program = reader.at() + headerLength;
        minimumLength_ = reader.fixed<std::uint8_t>();
        if (version >= 4)
            reader.fixed<std::uint8_t>();  // operations per instruction: 1 but for VLIW
        reader.fixed<std::uint8_t>();      // whether a row starts a statement: not needed
        lineBase_ = reader.fixed<std::int8_t>();
        lineRange_ = reader.fixed<std::uint8_t>();
        opcodeBase_ = reader.fixed<std::uint8_t>();
        argumentCounts_.assign(opcodeBase_, 0);
        for (std::uint64_t op = 1; op < opcodeBase_; ++op)
            argumentCounts_[op] = reader.fixed<std::uint8_t>();
        if (!reader.good() || lineRange_ == 0 || reader.at() > program) return false;
        reader.skip(static_cast<std::uint64_t>(program - reader.at()));  // the files: not needed
        return true;
    }

    // Runs the opcodes after the header to the end of `reader`, giving the
    // rows in order; false if they do not read to their end.
    bool run(Reader& reader, std::vector<Row>& rows) {
        row_ = Row();
        while (reader.more()) {
            const std::uint64_t op = reader.fixed<std::uint8_t>();
            if (op >= opcodeBase_) {
                special(op - opcodeBase_);
                rows.push_back(row_);
            } else if (op == 0) {
                if (!runExtended(reader, rows)) return false;
            } else {
                runStandard(op, reader, rows);
            }
        }
        return reader.good();
    }

private:
    // An opcode that moves on the address and the line together, and adds
    // a row.
    void special(std::uint64_t adjusted) {
        row_.address += adjusted / lineRange_ * minimumLength_;
        const std::int64_t advance = lineBase_ + static_cast<std::int64_t>(adjusted % lineRange_);
        row_.line = static_cast<std::uint32_t>(std::int64_t{row_.line} + advance);
    }

    bool runExtended(Reader& reader, std::vector<Row>& rows) {
        const std::uint64_t length = reader.unsignedLeb();
        if (length == 0 || !reader.has(length)) return false;
        const unsigned char* next = reader.at() + length;
        const std::uint64_t op = reader.fixed<std::uint8_t>();
        if (op == 1) {  // the end of a sequence
            row_.end = true;
            rows.push_back(row_);
            row_ = Row();
        } else if (op == 2 && length == 9) {  // an address of 8 bytes
            row_.address = reader.fixed<std::uint64_t>();
        }
        if (reader.at() > next) return false;
        reader.skip(static_cast<std::uint64_t>(next - reader.at()));  // the others: not needed
        return true;
    }

    void runStandard(std::uint64_t op, Reader& reader, std::vector<Row>& rows) {
        switch (op) {
            case 1:  // copy: a row
                rows.push_back(row_);
                break;
            case 2:
                row_.address += reader.unsignedLeb() * minimumLength_;
                break;
            case 3:
                row_.line =
                    static_cast<std::uint32_t>(std::int64_t{row_.line} + reader.signedLeb());
                break;
            case 4:
                row_.file = reader.unsignedLeb();
                break;
            case 8:  // the address a special opcode of 255 would add
                row_.address += (255 - opcodeBase_) / lineRange_ * minimumLength_;
                break;
            case 9:
                row_.address += reader.fixed<std::uint16_t>();
                break;
            default:  // the others change nothing that is needed here
                for (std::uint64_t i = 0; i < argumentCounts_[op]; ++i) reader.unsignedLeb();
        }
    }

    std::uint64_t minimumLength_ = 1;
    std::int8_t lineBase_ = 0;
    std::uint64_t lineRange_ = 1;
    std::uint64_t opcodeBase_ = 1;
    std::vector<std::uint64_t> argumentCounts_;
    Row row_;
};

// The file of the row whose code holds `address`, or 0 if none does.
std::uint64_t fileAt(const std::vector<Row>& rows, std::uint64_t address) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (!rows[i].end && rows[i].address <= address && address < rows[i + 1].address) {
            return rows[i].file;
        }
    }
    return 0;
}

// The pieces of the code of a unit with `rows`, those of `listFile` with
// their lines.
Table tableOf(const std::vector<Row>& rows, std::uint64_t listFile) {
    Table table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::uint32_t line = !row.end && row.file == listFile ? row.line : 0;
        table.pieces.push_back({row.address, line, row.end, i});
    }
    // In order of address; of the rows at one address, a sequence that ends
    // there comes before one that begins there, and the last row holds. The
    // row is the last key, rather than std::stable_sort: its buffer comes
    // from the nothrow operator new, which a program that replaces only the
    // plain one (the tests' failing allocator) pairs wrongly with delete
    // under AddressSanitizer.
    std::sort(table.pieces.begin(), table.pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.begin != b.begin) return a.begin < b.begin;
        if (a.end != b.end) return a.end;
        return a.row < b.row;
    });
    return table;
}

// The pieces of the list file's code, from the unit of `.debug_line` whose
// code holds `listCode`, the list's insertKANAN: the file of its first row
// is the list's.
Table listTable(const std::vector<unsigned char>& section, std::uint64_t listCode) {
    Reader units(section.data(), section.data() + section.size());
    while (units.more()) {
        const std::uint64_t length = units.fixed<std::uint32_t>();
        if (length >= 0xfffffff0U) break;  // 64-bit DWARF: not written for so small a program
        if (!units.has(length)) break;
        const auto unitStart = static_cast<std::uint64_t>(units.at() - section.data()) - 4;
        Reader unit(units.at(), units.at() + length);
        units.skip(length);
        LineProgram program;
        std::vector<Row> rows;
        if (!program.readHeader(unit) || !program.run(unit, rows)) continue;
        const std::uint64_t listFile = fileAt(rows, listCode);
        if (listFile != 0) {
            Table table = tableOf(rows, listFile);
            table.unit = unitStart;
            return table;
        }
    }
    return {};
}

// The address at which the program was loaded (0 if not position
// independent): the first object dl_iterate_phdr names is the program.
std::uint64_t loadAddress() {
    std::uint64_t address = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            *static_cast<std::uint64_t*>(data) = info->dlpi_addr;
            return 1;
        },
        &address);
    return address;
}

// The list file's code, read from the program itself on the first step
// asked for, so that a session without the trace does not read it.
const Table& table() {
    static const Table read = [] {
        std::vector<unsigned char> section;
        if (!dwarf::readProgramSection(".debug_line", section)) return Table{};
        const std::uint64_t loadedAt = loadAddress();
        const auto listCode = reinterpret_cast<std::uintptr_t>(&insertKANAN);
        Table found = listTable(section, listCode - loadedAt);
        found.loadedAt = loadedAt;
        return found;
    }();
    return read;
}

// The line of the list's file at `address` (as linked), or 0.
std::uint32_t lineAt(std::uint64_t address) {
    const std::vector<Piece>& pieces = table().pieces;
    const auto after =
        std::upper_bound(pieces.begin(), pieces.end(), address,
                         [](std::uint64_t a, const Piece& piece) { return a < piece.begin; });
    return after == pieces.begin() ? 0 : std::prev(after)->line;
}

// The line of the innermost frame in the list's file, or 0.
std::uint32_t lineNow() {
    if (table().pieces.empty()) return 0;
    std::uint32_t line = 0;
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* data) {
            const _Unwind_Ptr returnAddress = _Unwind_GetIP(context);
            if (returnAddress == 0) return _URC_END_OF_STACK;
            // The call itself lies just before the address it returns to.
            const std::uint32_t found = lineAt(returnAddress - 1 - table().loadedAt);
            if (found == 0) return _URC_NO_REASON;
            *static_cast<std::uint32_t*>(data) = found;
            return _URC_NORMAL_STOP;
        },
        &line);
    return line;
}

// The line of the call that a recursion repeats, or 0: the return sites
// of the list file's frames, innermost first, the second and the third on
// one line.
std::uint32_t recursionNow() {
    if (table().pieces.empty()) return 0;
    struct Frames {
        std::array<std::uint32_t, 3> lines{};
        std::size_t count = 0;
    } frames;
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* data) {
            const _Unwind_Ptr returnAddress = _Unwind_GetIP(context);
            if (returnAddress == 0) return _URC_END_OF_STACK;
            const std::uint32_t found = lineAt(returnAddress - 1 - table().loadedAt);
            if (found == 0) return _URC_NO_REASON;
            auto& seen = *static_cast<Frames*>(data);
            seen.lines.at(seen.count++) = found;
            return seen.count == seen.lines.size() ? _URC_NORMAL_STOP : _URC_NO_REASON;
        },
        &frames);
    return frames.count == 3 && frames.lines[1] == frames.lines[2] ? frames.lines[1] : 0;
}

}  // namespace

PlaceFinder lineFinder() {
    return &lineNow;
}

PlaceFinder recursionFinder() {
    return &recursionNow;
}

std::uint32_t lineOfCode(std::uintptr_t address) {
    return table().pieces.empty() ? 0 : lineAt(address - table().loadedAt);
}

void linesOfCode(std::uintptr_t begin, std::uintptr_t end, std::uint32_t& first,
                 std::uint32_t& last) {
    first = last = 0;
    for (const Piece& piece : table().pieces) {
        const std::uint64_t at = piece.begin + table().loadedAt;
        if (at < begin || at >= end || piece.line == 0) continue;
        first = first == 0 ? piece.line : std::min(first, piece.line);
        last = std::max(last, piece.line);
    }
}

bool listLineUnit(std::uint64_t& unit, std::uint64_t& loadedAt) {
    if (table().pieces.empty()) return false;
    unit = table().unit;
    loadedAt = table().loadedAt;
    return true;
}

}  // namespace trace

#else

namespace trace {

PlaceFinder lineFinder() {
    return nullptr;
}

PlaceFinder recursionFinder() {
    return nullptr;
}

std::uint32_t lineOfCode(std::uintptr_t /*address*/) {
    return 0;
}

void linesOfCode(std::uintptr_t /*begin*/, std::uintptr_t /*end*/, std::uint32_t& first,
                 std::uint32_t& last) {
    first = last = 0;
}

bool listLineUnit(std::uint64_t& /*unit*/, std::uint64_t& /*loadedAt*/) {
    return false;
}

}  // namespace trace

#endif
