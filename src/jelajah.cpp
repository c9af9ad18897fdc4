// The explorer, antrian-jelajah: reads commands from standard input, one a
// line, and runs them on the list, so that a learner can try each operation
// by hand and see what it did to the nodes. A line it cannot use is refused
// with a one-line message on standard error, and changes nothing.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "list.h"
#include "picture.h"

namespace {

// After kanan, kiri and hapus the list is drawn while it has at most this
// many nodes; a longer one only on `gambar`, so that a long script does not
// print a drawing for every line.
constexpr std::size_t kDrawnAfterChange = 12;

const char* const kPrompt = "jelajah> ";

const char* const kHelp =
    "Perintah:\n"
    "  kanan N   tambah N di ujung kanan (insertKANAN)\n"
    "  kiri N    tambah N di ujung kiri (insertKIRI)\n"
    "  cari N    cari N mulai dari HEAD (cariDLL)\n"
    "  tampil    tampilkan isi Antrian (tampil)\n"
    "  gambar    gambar node, next, prev, HEAD dan TAIL\n"
    "  hapus     hapus semua node (clear)\n"
    "  bantuan   daftar perintah ini\n"
    "  keluar    selesai\n"
    "N adalah bilangan bulat dari -2147483648 sampai 2147483647. Setelah kanan,\n"
    "kiri dan hapus, Antrian digambar selama isinya paling banyak 12 node.\n";

// Reads `word` into `value` if it is a whole decimal 32-bit integer: an
// optional sign, then digits only. Returns what is wrong with it otherwise
// ("12abc", "1e3", "0x10", "99999999999"), or an empty string.
std::string readNumber(const std::string& word, std::int32_t& value) {
    const char* first = word.data();
    const char* const last = word.data() + word.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        return "\"" + word + "\" di luar rentang -2147483648 sampai 2147483647";
    }
    if (error != std::errc() || end != last) return "\"" + word + "\" bukan bilangan bulat desimal";
    return "";
}

// Returns what is wrong if `words` (a command and what follows it) do not
// hold exactly `count` words after the command, or an empty string.
std::string checkArguments(const std::vector<std::string>& words, std::size_t count) {
    const std::string& command = words.front();
    if (words.size() - 1 < count) {
        return "Perintah " + command + " butuh satu angka, misalnya: " + command + " 7";
    }
    if (words.size() - 1 > count) {
        std::string extra;
        for (std::size_t i = 1 + count; i < words.size(); ++i) extra += " " + words[i];
        return "Kata berlebih setelah perintah " + command + ":" + extra;
    }
    return "";
}

// True when the list has at most `limit` nodes. It walks no further than
// one node past the limit, so it costs the same however long the list is.
bool hasAtMost(std::size_t limit) {
    std::size_t seen = 0;
    for (const Node* node = HEAD; node != nullptr; node = node->next) {
        if (++seen > limit) return false;
    }
    return true;
}

void drawIfShort() {
    if (hasAtMost(kDrawnAfterChange)) gambar(std::cout);
}

bool isCommandWithoutNumber(const std::string& command) {
    const std::array<const char*, 5> names = {"tampil", "gambar", "hapus", "bantuan", "keluar"};
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return command == name; });
}

// Runs one command line, split into words, and sets `quit` on `keluar`.
// Returns why the line was refused, or an empty string if it ran.
std::string run(const std::vector<std::string>& words, bool& quit) {
    const std::string& command = words.front();
    if (command == "kanan" || command == "kiri" || command == "cari") {
        std::int32_t value = 0;
        std::string problem = checkArguments(words, 1);
        if (problem.empty()) problem = readNumber(words[1], value);
        if (!problem.empty()) return problem;

        if (command == "kanan") {
            insertKANAN(value);
            drawIfShort();
        } else if (command == "kiri") {
            insertKIRI(value);
            drawIfShort();
        } else {
            cariDLL(value);
        }
        return "";
    }

    if (!isCommandWithoutNumber(command)) {
        return "Perintah tidak dikenal: " + command + ". Ketik bantuan untuk daftar perintah.";
    }
    std::string problem = checkArguments(words, 0);
    if (!problem.empty()) return problem;

    if (command == "tampil") {
        tampil();
    } else if (command == "gambar") {
        gambar(std::cout);
    } else if (command == "hapus") {
        clear();
        drawIfShort();
    } else if (command == "bantuan") {
        std::cout << kHelp;
    } else {
        quit = true;  // keluar
    }
    return "";
}

}  // namespace

int main() {
    try {
        std::cout << "ANTRIAN JELAJAH: coba operasi Antrian satu per satu. "
                     "Ketik bantuan untuk daftar perintah.\n";
        std::string line;
        while (true) {
            std::cout << kPrompt << std::flush;
            if (!std::getline(std::cin, line)) {
                std::cout << '\n';  // input ended: end the prompt's line
                break;
            }
            // Words are separated by white space, which also takes care of a
            // \r before the line end. A blank line is ignored.
            std::istringstream split(line);
            std::vector<std::string> words;
            for (std::string word; split >> word;) words.push_back(word);
            if (words.empty()) continue;
            bool quit = false;
            const std::string refusal = run(words, quit);
            if (!refusal.empty()) std::cerr << refusal << std::endl;
            if (quit) break;
        }
        clear();
    } catch (const std::bad_alloc&) {
        // As in the demonstration: release what was built and say why.
        clear();
        std::cerr << "Memori tidak cukup untuk menambah data ke Antrian" << std::endl;
        return EXIT_FAILURE;
    }
    return 0;
}
