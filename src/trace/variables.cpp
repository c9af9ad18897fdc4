// The variables of the list's functions (see variables.h), read from the
// program's own .debug_info: the compile unit whose line table is the one
// lines.cpp found for the list's file, which the build compiles with DWARF
// 4. Only what the trace needs is read: each function with code, and its
// variables and parameters that live at a fixed offset from the frame base
// (DW_OP_fbreg), as an unoptimised build keeps every one.

#include "trace/variables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace trace {
// The functions of the list's file, by address: read, or handed in.
const std::vector<Function>& listFunctions();
}  // namespace trace

#ifdef ANTRIAN_CONSOLE_LINES

#include "trace/dwarf.h"
#include "trace/lines.h"

namespace trace {
namespace {

using dwarf::Reader;

// DWARF's numbers for what is read here.
enum Tag : std::uint64_t {
    kClassType = 0x02,
    kFormalParameter = 0x05,
    kPointerType = 0x0f,
    kStructureType = 0x13,
    kTypedef = 0x16,
    kBaseType = 0x24,
    kConstType = 0x26,
    kLexicalBlock = 0x0b,
    kSubprogram = 0x2e,
    kVariable = 0x34,
    kVolatileType = 0x35,
};
enum Attribute : std::uint64_t {
    kLocation = 0x02,
    kName = 0x03,
    kByteSize = 0x0b,
    kStmtList = 0x10,
    kLowPc = 0x11,
    kHighPc = 0x12,
    kEncoding = 0x3e,
    kType = 0x49,
};
constexpr unsigned char kOpFbreg = 0x91;
enum Encoding : std::uint64_t { kBoolean = 0x02, kSigned = 0x05, kSignedChar = 0x06 };

// How the attributes of one kind of entry are written.
struct Abbreviation {
    std::uint64_t tag = 0;
    bool children = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> attributes;  // attribute, form
};
using Abbreviations = std::map<std::uint64_t, Abbreviation>;

Abbreviations abbreviationsAt(const std::vector<unsigned char>& section, std::uint64_t offset) {
    Abbreviations table;
    if (offset >= section.size()) return table;
    Reader reader(section.data() + offset, section.data() + section.size());
    while (reader.more()) {
        const std::uint64_t code = reader.unsignedLeb();
        if (code == 0) break;
        Abbreviation abbreviation;
        abbreviation.tag = reader.unsignedLeb();
        abbreviation.children = reader.fixed<std::uint8_t>() != 0;
        for (;;) {
            const std::uint64_t attribute = reader.unsignedLeb();
            const std::uint64_t form = reader.unsignedLeb();
            if (!reader.good() || (attribute == 0 && form == 0)) break;
            abbreviation.attributes.emplace_back(attribute, form);
        }
        table.emplace(code, std::move(abbreviation));
    }
    return table;
}

// One entry of a compile unit, with the attributes read here.
struct Entry {
    std::uint64_t offset = 0;  // in the unit
    std::uint64_t tag = 0;
    int depth = 0;
    std::string name;
    std::uint64_t lowPc = 0;
    std::uint64_t highPc = 0;
    bool hasLowPc = false;
    bool highPcIsSize = false;
    bool hasFrameOffset = false;
    std::int64_t frameOffset = 0;
    std::uint64_t type = 0;  // an offset in the unit, or 0
    std::uint64_t byteSize = 0;
    std::uint64_t encoding = 0;
    std::uint64_t stmtList = ~std::uint64_t{0};
};

// The value of one attribute in form `form`: a number, or a block of bytes.
struct Value {
    std::uint64_t number = 0;
    const unsigned char* block = nullptr;
    std::uint64_t size = 0;
};

// Reads a value of DWARF 4's form `form`; false for one it does not know.
bool readValue(Reader& reader, std::uint64_t form, Value& value) {
    switch (form) {
        case 0x01:  // addr
        case 0x07:  // data8
        case 0x14:  // ref8
        case 0x20:  // ref_sig8
            value.number = reader.fixed<std::uint64_t>();
            return true;
        case 0x0b:  // data1
        case 0x0c:  // flag
        case 0x11:  // ref1
            value.number = reader.fixed<std::uint8_t>();
            return true;
        case 0x05:  // data2
        case 0x12:  // ref2
            value.number = reader.fixed<std::uint16_t>();
            return true;
        case 0x06:  // data4
        case 0x0e:  // strp
        case 0x10:  // ref_addr
        case 0x13:  // ref4
        case 0x17:  // sec_offset
            value.number = reader.fixed<std::uint32_t>();
            return true;
        case 0x0d:  // sdata
            value.number = static_cast<std::uint64_t>(reader.signedLeb());
            return true;
        case 0x0f:  // udata
        case 0x15:  // ref_udata
            value.number = reader.unsignedLeb();
            return true;
        case 0x19:  // flag_present
            value.number = 1;
            return true;
        case 0x08:  // string, up to its NUL
            value.block = reader.at();
            while (reader.more() && reader.fixed<std::uint8_t>() != 0) {
            }
            value.size = static_cast<std::uint64_t>(reader.at() - value.block);
            return true;
        case 0x03:  // block2
        case 0x04:  // block4
        case 0x09:  // block
        case 0x0a:  // block1
        case 0x18:  // exprloc
            value.size = form == 0x03   ? reader.fixed<std::uint16_t>()
                         : form == 0x04 ? reader.fixed<std::uint32_t>()
                         : form == 0x0a ? reader.fixed<std::uint8_t>()
                                        : reader.unsignedLeb();
            value.block = reader.at();
            reader.skip(value.size);
            return true;
        default:
            return false;
    }
}

std::string stringOf(std::uint64_t form, const Value& value,
                     const std::vector<unsigned char>& strings) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (form == 0x08 && value.block != nullptr) {
        begin = reinterpret_cast<const char*>(value.block);
        end = begin + value.size;
    } else if (form == 0x0e && value.number < strings.size()) {
        begin = reinterpret_cast<const char*>(strings.data() + value.number);
        end = reinterpret_cast<const char*>(strings.data() + strings.size());
    } else {
        return {};
    }
    return {begin, std::find(begin, end, '\0')};
}

void keep(Entry& entry, std::uint64_t attribute, std::uint64_t form, const Value& value,
          const std::vector<unsigned char>& strings) {
    switch (attribute) {
        case kName:
            entry.name = stringOf(form, value, strings);
            break;
        case kLowPc:
            entry.lowPc = value.number;
            entry.hasLowPc = true;
            break;
        case kHighPc:
            entry.highPc = value.number;
            entry.highPcIsSize = form != 0x01;
            break;
        case kLocation:
            if (value.block != nullptr && value.size > 1 && value.block[0] == kOpFbreg) {
                Reader expression(value.block + 1, value.block + value.size);
                entry.frameOffset = expression.signedLeb();
                entry.hasFrameOffset = expression.good() && !expression.more();
            }
            break;
        case kType:
            if (form == 0x11 || form == 0x12 || form == 0x13 || form == 0x14 || form == 0x15)
                entry.type = value.number;
            break;
        case kByteSize:
            entry.byteSize = value.number;
            break;
        case kEncoding:
            entry.encoding = value.number;
            break;
        case kStmtList:
            entry.stmtList = value.number;
            break;
        default:
            break;
    }
}

// The entries of the unit in `unit` (after its length), up to `limit` of
// them; none if it is not DWARF 2 to 4 or cannot be read.
std::vector<Entry> entriesOf(Reader unit, const unsigned char* unitStart,
                             const std::vector<unsigned char>& abbrevSection,
                             const std::vector<unsigned char>& strings, std::size_t limit) {
    const auto version = unit.fixed<std::uint16_t>();
    const std::uint64_t abbrevOffset = unit.fixed<std::uint32_t>();
    const auto addressSize = unit.fixed<std::uint8_t>();
    if (version < 2 || version > 4 || addressSize != 8 || !unit.good()) return {};
    const Abbreviations abbreviations = abbreviationsAt(abbrevSection, abbrevOffset);
    std::vector<Entry> entries;
    int depth = 0;
    while (unit.more() && entries.size() < limit) {
        const auto offset = static_cast<std::uint64_t>(unit.at() - unitStart);
        const std::uint64_t code = unit.unsignedLeb();
        if (code == 0) {
            --depth;
            continue;
        }
        const auto found = abbreviations.find(code);
        if (found == abbreviations.end()) return {};
        Entry entry;
        entry.offset = offset;
        entry.tag = found->second.tag;
        entry.depth = depth;
        for (const auto& [attribute, form] : found->second.attributes) {
            Value value;
            if (!readValue(unit, form, value)) return {};
            keep(entry, attribute, form, value, strings);
        }
        if (!unit.good()) return {};
        entries.push_back(std::move(entry));
        if (found->second.children) ++depth;
    }
    return entries;
}

// The kind and size of the type at `offset`, looking through const,
// volatile and typedefs.
std::pair<VariableKind, std::uint32_t> kindOf(
    const std::vector<Entry>& entries, const std::unordered_map<std::uint64_t, std::size_t>& at,
    std::uint64_t offset) {
    const auto entryAt = [&](std::uint64_t o) -> const Entry* {
        const auto found = at.find(o);
        return found == at.end() ? nullptr : &entries[found->second];
    };
    const auto plain = [&](const Entry* entry) {
        for (int i = 0; entry != nullptr && i < 16; ++i) {
            if (entry->tag != kConstType && entry->tag != kVolatileType && entry->tag != kTypedef)
                break;
            entry = entryAt(entry->type);
        }
        return entry;
    };
    const Entry* const type = plain(entryAt(offset));
    if (type == nullptr) return {VariableKind::kOther, 0};
    const auto size = static_cast<std::uint32_t>(type->byteSize);
    if (type->tag == kPointerType) {
        const Entry* const pointee = plain(entryAt(type->type));
        const bool node = pointee != nullptr && pointee->name == "Node" &&
                          (pointee->tag == kStructureType || pointee->tag == kClassType);
        return {node ? VariableKind::kNodePointer : VariableKind::kOther, 8};
    }
    if (type->tag != kBaseType) return {VariableKind::kOther, size};
    if (type->encoding == kBoolean) return {VariableKind::kBool, size};
    if (type->encoding == kSigned || type->encoding == kSignedChar)
        return {VariableKind::kSigned, size};
    return {VariableKind::kUnsigned, size};
}

// The code of `entry` (a function or a block), as loaded.
std::pair<std::uint64_t, std::uint64_t> codeOf(const Entry& entry, std::uint64_t loadedAt) {
    const std::uint64_t end = entry.highPcIsSize ? entry.lowPc + entry.highPc : entry.highPc;
    return {entry.lowPc + loadedAt, end + loadedAt};
}

// The variables of the function at `entries[first]`, each with the lines of
// the block it is declared in, if that is not the function's body.
std::vector<Variable> variablesOf(const std::vector<Entry>& entries,
                                  const std::unordered_map<std::uint64_t, std::size_t>& at,
                                  std::size_t first, std::uint64_t loadedAt) {
    // The blocks the entries are in, innermost last: their depth and lines.
    struct Block {
        int depth;
        std::uint32_t firstLine;
        std::uint32_t lastLine;
    };
    std::vector<Block> blocks;
    std::vector<Variable> variables;
    for (std::size_t j = first + 1; j < entries.size() && entries[j].depth > entries[first].depth;
         ++j) {
        const Entry& entry = entries[j];
        while (!blocks.empty() && blocks.back().depth >= entry.depth) blocks.pop_back();
        if (entry.tag == kLexicalBlock) {
            Block block{entry.depth, 0, 0};
            if (entry.hasLowPc) {
                const auto [begin, end] = codeOf(entry, loadedAt);
                linesOfCode(begin, end, block.firstLine, block.lastLine);
            }
            blocks.push_back(block);
            continue;
        }
        if ((entry.tag != kVariable && entry.tag != kFormalParameter) || !entry.hasFrameOffset ||
            entry.name.empty()) {
            continue;
        }
        const auto [kind, size] = kindOf(entries, at, entry.type);
        Variable variable{entry.name, entry.frameOffset, kind, size};
        if (!blocks.empty()) {
            variable.firstLine = blocks.back().firstLine;
            variable.lastLine = blocks.back().lastLine;
        }
        variables.push_back(variable);
    }
    return variables;
}

// The functions of the list's file in `entries`, with their variables.
std::vector<Function> functionsOf(const std::vector<Entry>& entries, std::uint64_t loadedAt) {
    std::unordered_map<std::uint64_t, std::size_t> at;
    for (std::size_t i = 0; i < entries.size(); ++i) at[entries[i].offset] = i;
    std::vector<Function> functions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.tag != kSubprogram || !entry.hasLowPc || entry.lowPc == 0) continue;
        Function function;
        std::tie(function.begin, function.end) = codeOf(entry, loadedAt);
        function.name = entry.name;
        // The list's own functions: their code is of the list's file.
        if (lineOfCode(function.begin) == 0) continue;
        function.variables = variablesOf(entries, at, i, loadedAt);
        functions.push_back(std::move(function));
    }
    std::sort(functions.begin(), functions.end(),
              [](const Function& a, const Function& b) { return a.begin < b.begin; });
    return functions;
}

// The list's functions, from the unit whose line table is the list's.
std::vector<Function> readFunctions() {
    std::uint64_t lineUnit = 0;
    std::uint64_t loadedAt = 0;
    if (!listLineUnit(lineUnit, loadedAt)) return {};
    std::vector<unsigned char> info;
    std::vector<unsigned char> abbreviations;
    std::vector<unsigned char> strings;
    if (!dwarf::readProgramSection(".debug_info", info) ||
        !dwarf::readProgramSection(".debug_abbrev", abbreviations)) {
        return {};
    }
    dwarf::readProgramSection(".debug_str", strings);  // names may all be inline
    Reader units(info.data(), info.data() + info.size());
    while (units.more()) {
        const unsigned char* const start = units.at();
        const std::uint64_t length = units.fixed<std::uint32_t>();
        if (length >= 0xfffffff0U || !units.has(length)) break;
        const Reader unit(units.at(), units.at() + length);
        units.skip(length);
        const std::vector<Entry> first = entriesOf(unit, start, abbreviations, strings, 1);
        if (first.empty() || first.front().stmtList != lineUnit) continue;
        return functionsOf(entriesOf(unit, start, abbreviations, strings, ~std::size_t{0}),
                           loadedAt);
    }
    return {};
}

}  // namespace

const std::vector<Function>& listFunctions() {
    static const std::vector<Function> functions = readFunctions();
    return functions;
}

void addListVariable(std::uintptr_t /*begin*/, std::uintptr_t /*end*/,
                     const Variable& /*variable*/) {}

}  // namespace trace

#else

namespace trace {

namespace {

std::vector<Function> handedIn;  // by address

}  // namespace

const std::vector<Function>& listFunctions() {
    return handedIn;
}

void addListVariable(std::uintptr_t begin, std::uintptr_t end, const Variable& variable) {
    auto at = std::lower_bound(handedIn.begin(), handedIn.end(), begin,
                               [](const Function& f, std::uintptr_t b) { return f.begin < b; });
    if (at == handedIn.end() || at->begin != begin) at = handedIn.insert(at, {begin, end, {}, {}});
    at->variables.push_back(variable);
}

}  // namespace trace

#endif

namespace trace {

const Function* functionAt(std::uintptr_t address) {
    const std::vector<Function>& functions = listFunctions();
    const auto after =
        std::upper_bound(functions.begin(), functions.end(), address,
                         [](std::uintptr_t a, const Function& f) { return a < f.begin; });
    if (after == functions.begin()) return nullptr;
    const Function& function = *std::prev(after);
    return address < function.end ? &function : nullptr;
}

const Variable* variableAt(const Function& function, std::int64_t offset) {
    for (const Variable& variable : function.variables) {
        if (variable.offset == offset) return &variable;
    }
    return nullptr;
}

}  // namespace trace
