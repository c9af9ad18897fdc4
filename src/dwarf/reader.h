// The fields of a DWARF section, read one by one: the console's trace reads
// its program's line table and variables with it (src/trace/lines.cpp,
// variables.cpp), and the workshop's module its own exception tables
// (web/bengkel/modul/pengecualian.cpp).
#ifndef ANTRIAN_DWARF_READER_H
#define ANTRIAN_DWARF_READER_H

#include <cstdint>
#include <cstring>

namespace dwarf {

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

}  // namespace dwarf

#endif  // ANTRIAN_DWARF_READER_H
