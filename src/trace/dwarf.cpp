// Reads a section of an ELF file (see dwarf.h).

#include "trace/dwarf.h"

#ifdef ANTRIAN_CONSOLE_LINES

#include <elf.h>

#include <fstream>
#include <string>
#include <vector>

namespace trace::dwarf {

// Goes from the ELF header to the table of section headers, then to the section that holds their
// names, and copies out the bytes of the first section called `name`; a failed read on the way
// gives false.
bool readSection(const char* path, const std::string& name, std::vector<unsigned char>& out) {
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    // The entry size must match too, since the table is read straight into an array of Elf64_Shdr.
    if (std::string(reinterpret_cast<const char*>(header.e_ident), SELFMAG) != ELFMAG ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        return false;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    file.seekg(static_cast<std::streamoff>(header.e_shoff));
    if (!file.read(reinterpret_cast<char*>(sections.data()),
                   static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr))) ||
        header.e_shstrndx >= sections.size()) {
        return false;
    }
    std::vector<char> names(sections[header.e_shstrndx].sh_size);
    file.seekg(static_cast<std::streamoff>(sections[header.e_shstrndx].sh_offset));
    if (!file.read(names.data(), static_cast<std::streamsize>(names.size()))) return false;
    for (const Elf64_Shdr& section : sections) {
        // `sh_name` is an offset into `names`, not an index.
        if (section.sh_name >= names.size() || name != &names[section.sh_name]) continue;
        // A SHT_NOBITS section takes up no bytes in the file to read.
        if ((section.sh_flags & SHF_COMPRESSED) != 0 || section.sh_type == SHT_NOBITS) return false;
        out.resize(section.sh_size);
        file.seekg(static_cast<std::streamoff>(section.sh_offset));
        // `out` is resized by now, so its contents count only on true.
        return static_cast<bool>(file.read(reinterpret_cast<char*>(out.data()),
                                           static_cast<std::streamsize>(out.size())));
    }
    return false;
}

}  // namespace trace::dwarf

#endif
