// Reads a section of an ELF file (see dwarf.h).

#include "trace/dwarf.h"

#ifdef ANTRIAN_CONSOLE_LINES

#include <elf.h>
#include <link.h>
#include <sys/auxv.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace trace::dwarf {

namespace {

// The descriptor of the GNU build ID note among the notes at [at, end), or
// an empty string; `alignment` is that of the notes (4, or 8).
std::string buildIdIn(const unsigned char* at, const unsigned char* end, std::size_t alignment) {
    const auto aligned = [alignment](std::size_t size) {
        return (size + alignment - 1) / alignment * alignment;
    };
    while (static_cast<std::size_t>(end - at) >= sizeof(Elf64_Nhdr)) {
        Elf64_Nhdr note{};
        std::memcpy(&note, at, sizeof note);
        const std::size_t name = aligned(note.n_namesz);
        const std::size_t descriptor = aligned(note.n_descsz);
        at += sizeof note;
        if (static_cast<std::size_t>(end - at) < name + descriptor) break;
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == sizeof ELF_NOTE_GNU &&
            std::memcmp(at, ELF_NOTE_GNU, sizeof ELF_NOTE_GNU) == 0) {
            return {reinterpret_cast<const char*>(at + name), note.n_descsz};
        }
        at += name + descriptor;
    }
    return {};
}

// The build ID of the program running, from its notes in memory, or an
// empty string if it has none.
std::string runningBuildId() {
    std::string id;
    // The first object dl_iterate_phdr names is the program.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            for (std::size_t h = 0; h < info->dlpi_phnum; ++h) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[h];
                if (segment.p_type != PT_NOTE) continue;
                // (The loader gives where the segment is as a number.)
                const auto* at =
                    reinterpret_cast<const unsigned char*>(  // NOLINT(performance-no-int-to-ptr)
                        info->dlpi_addr + segment.p_vaddr);
                std::string found =
                    buildIdIn(at, at + segment.p_memsz, segment.p_align == 8 ? 8 : 4);
                if (!found.empty()) {
                    *static_cast<std::string*>(data) = std::move(found);
                    break;
                }
            }
            return 1;
        },
        &id);
    return id;
}

// The path of the program's own file, found once: /proc/self/exe where
// /proc is mounted; otherwise the path given to execve (as the shell found
// it), if that file is the program running, by its build ID; or an empty
// string.
const std::string& programPath() {
    static const std::string path = []() -> std::string {
        if (std::ifstream("/proc/self/exe", std::ios::binary)) return "/proc/self/exe";
        // (The auxiliary vector gives the path's address as a number.)
        const auto* started = reinterpret_cast<const char*>(  // NOLINT(performance-no-int-to-ptr)
            getauxval(AT_EXECFN));
        if (started == nullptr) return {};
        const std::string id = runningBuildId();
        if (!id.empty()) {
            std::vector<unsigned char> notes;
            if (!readSection(started, ".note.gnu.build-id", notes) ||
                buildIdIn(notes.data(), notes.data() + notes.size(), 4) != id) {
                return {};
            }
        }
        return started;
    }();
    return path;
}

}  // namespace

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

bool readProgramSection(const std::string& name, std::vector<unsigned char>& out) {
    const std::string& path = programPath();
    return !path.empty() && readSection(path.c_str(), name, out);
}

}  // namespace trace::dwarf

#endif
