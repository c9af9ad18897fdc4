// What the console's trace reads of the program's own debugging
// information (lines.cpp, variables.cpp): a section of the program's ELF
// file, only where the build can tell (64-bit Linux: see the CMakeLists.txt
// at the top), and the fields of a DWARF section, which the workshop's
// module also reads its exception tables with (web/bengkel/modul/).
#ifndef ANTRIAN_TRACE_DWARF_H
#define ANTRIAN_TRACE_DWARF_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace trace::dwarf {

// Reads the section `name` of the ELF file `path`, or returns false (not
// found, compressed, or a 32-bit program).
bool readSection(const char* path, const std::string& name, std::vector<unsigned char>& out);

// Reads the section `name` of the program running, from its own file:
// /proc/self/exe, or, where no /proc is mounted (a chroot), the file it was
// started as, if that file has the build ID of the program running.
bool readProgramSection(const std::string& name, std::vector<unsigned char>& out);

// Reads the fields of a DWARF section one by one; a read past `end` gives
// 0 and marks the reader bad.
class Reader {
public:
    Reader(const unsigned char* at, const unsigned char* end) : at_(at), end_(end) {}

    // A field of `Field`'s size, in the byte order of the machine, whose
    // own program it is read from.
    template <typename Field>
    Field fixed() {
        Field value{};
        if (!has(sizeof value)) return static_cast<Field>(fail());
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // A number of 7 bits a byte (LEB128), unsigned or signed.
    std::uint64_t unsignedLeb() {
        std::uint64_t value = 0;
        for (unsigned shift = 0; at_ < end_; shift += 7) {
            const unsigned char byte = *at_++;
            if (shift < 64) value |= std::uint64_t{byte & 0x7fU} << shift;
            if ((byte & 0x80U) == 0) return value;
        }
        return fail();
    }
    std::int64_t signedLeb() {
        std::uint64_t value = 0;
        unsigned shift = 0;
        while (at_ < end_) {
            const unsigned char byte = *at_++;
            if (shift < 64) value |= std::uint64_t{byte & 0x7fU} << shift;
            shift += 7;
            if ((byte & 0x80U) == 0) {
                if (shift < 64 && (byte & 0x40U) != 0) value |= ~std::uint64_t{0} << shift;
                return static_cast<std::int64_t>(value);
            }
        }
        return static_cast<std::int64_t>(fail());
    }
    void skip(std::uint64_t bytes) {
        if (has(bytes)) {
            at_ += bytes;
        } else {
            fail();
        }
    }
    [[nodiscard]] bool has(std::uint64_t bytes) const {
        return static_cast<std::uint64_t>(end_ - at_) >= bytes;
    }
    [[nodiscard]] const unsigned char* at() const { return at_; }
    [[nodiscard]] bool good() const { return good_; }
    [[nodiscard]] bool more() const { return good_ && at_ < end_; }

private:
    std::uint64_t fail() {
        good_ = false;
        at_ = end_;
        return 0;
    }

    const unsigned char* at_;
    const unsigned char* end_;
    bool good_ = true;
};

}  // namespace trace::dwarf

#endif  // ANTRIAN_TRACE_DWARF_H
