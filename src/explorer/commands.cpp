// The explorer's commands, their checks and their messages, and the listing
// of an operation's steps.

#include "explorer/commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "list.h"
#include "picture.h"
#include "trace/trace.h"

namespace explorer {

const char* const kGreeting =
    "ANTRIAN JELAJAH: coba operasi Antrian. Ketik bantuan untuk daftar perintah.\n";
const char* const kPrompt = "jelajah> ";

namespace {

// After kanan, kiri and hapus the list is drawn while it has at most this
// many nodes; a longer one only on `gambar`, so that a long script does not
// print a drawing for every line.
constexpr std::size_t kDrawnAfterChange = 12;

// A word quoted in a message is cut to at most this many characters.
constexpr std::size_t kQuotedAtMost = 32;

// The explorer's commands, in the order the help lists them: each one's
// name, whether it takes a number (N), the list's operation it runs, if it
// runs one (its name as a stop's message names it, and the call), whether
// the list is drawn after it, and its line of help.
struct Command {
    std::string_view name;
    bool takesNumber;
    const char* operation;  // or null
    void (*run)(std::int32_t value);
    bool drawsAfter;
    const char* help;
};
constexpr std::array<Command, 9> kCommands = {{
    {"kanan", true, "insertKANAN", [](std::int32_t value) { insertKANAN(value); }, true,
     "tambah N di ujung kanan (insertKANAN)"},
    {"kiri", true, "insertKIRI", [](std::int32_t value) { insertKIRI(value); }, true,
     "tambah N di ujung kiri (insertKIRI)"},
    {"cari", true, "cariDLL", [](std::int32_t value) { cariDLL(value); }, false,
     "cari N mulai dari HEAD (cariDLL)"},
    {"tampil", false, "tampil", [](std::int32_t) { tampil(); }, false,
     "tampilkan isi Antrian (tampil)"},
    {"gambar", false, nullptr, nullptr, false, "gambar node, next, prev, HEAD dan TAIL"},
    {"hapus", false, "clear", [](std::int32_t) { clear(); }, true, "hapus semua node (clear)"},
    {"jejak", false, nullptr, nullptr, false,
     "nyalakan atau matikan jejak: tiap langkah sebuah operasi"},
    {"bantuan", false, nullptr, nullptr, false, "daftar perintah ini"},
    {"keluar", false, nullptr, nullptr, false, "selesai"},
}};

// The command named `name`, or null.
const Command* commandNamed(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// What `bantuan` prints: a line of each command, then what N is.
std::string help() {
    std::string text = "Perintah:\n";
    for (const Command& command : kCommands) {
        std::string name(command.name);
        if (command.takesNumber) name += " N";
        name.resize(std::max<std::size_t>(name.size() + 1, 10), ' ');
        text += "  " + name + command.help + "\n";
    }
    return text +
           "N adalah bilangan bulat dari -2147483648 sampai 2147483647. Setelah kanan,\n"
           "kiri dan hapus, Antrian digambar selama isinya paling banyak " +
           std::to_string(kDrawnAfterChange) + " node.\n";
}

// `text` cut to at most `limit` characters, the cut marked by "...". The cut
// never splits a UTF-8 character.
std::string shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t kept = limit - 3;
    while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0U) == 0x80U) --kept;
    return std::string(text.substr(0, kept)) + "...";
}

// `prefix`, `text` and `suffix` as one message, with `text` shortened so
// that the message fits in kColumns and quotes at most kQuotedAtMost
// characters of it.
std::string message(const std::string& prefix, std::string_view text, const std::string& suffix) {
    const std::size_t room = kColumns - prefix.size() - suffix.size();
    return prefix + shortened(text, std::min(room, kQuotedAtMost)) + suffix;
}

std::vector<std::string_view> splitWords(std::string_view line) {
    static constexpr std::string_view kBlanks = " \t\r\v\f";
    std::vector<std::string_view> words;
    for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Reads `word` into `value` if it is a whole decimal 32-bit integer: an
// optional sign, then digits only. Returns what is wrong with it otherwise
// ("12abc", "1e3", "0x10", "99999999999"), or an empty string.
std::string readNumber(std::string_view word, std::int32_t& value) {
    const char* first = word.data();
    const char* const last = word.data() + word.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        return message("\"", word, "\" di luar rentang -2147483648 sampai 2147483647");
    }
    if (error != std::errc() || end != last) {
        return message("\"", word, "\" bukan bilangan bulat desimal");
    }
    return "";
}

// Returns what is wrong if `words` (a command and what follows it) do not
// hold exactly `count` words after the command, or an empty string.
std::string checkArguments(const std::vector<std::string_view>& words, std::size_t count) {
    const std::string command(words.front());
    if (words.size() - 1 < count) {
        return "Perintah " + command + " butuh satu angka, misalnya: " + command + " 7";
    }
    if (words.size() - 1 > count) {
        std::string extra;
        for (std::size_t i = 1 + count; i < words.size(); ++i) {
            extra += " ";
            extra += words[i];
            if (extra.size() > kColumns) break;  // enough to fill the message
        }
        return message("Kata berlebih setelah perintah " + command + ":", extra, "");
    }
    return "";
}

// Draws the list, if HEAD reaches at most `limit` nodes along `next`. A
// walk that meets a node deleted, or a pointer that is no node's (only a
// learner's list leaves one), is not drawn but said in one line. The walk
// goes no further than one node past the limit, so it costs the same
// however long the list is.
void drawUpTo(std::size_t limit) {
    const trace::Chain chain = trace::walkFromHead(limit);
    if (chain.nodes > limit) return;
    if (chain.deleted) {
        std::cout << "Tidak digambar: dari HEAD, next sampai ke node " << chain.at
                  << ", yang sudah dihapus\n";
    } else if (chain.notANode) {
        std::cout << "Tidak digambar: dari HEAD, next sampai ke " << chain.at
                  << ", yang bukan node\n";
    } else {
        gambar(std::cout);
    }
}

// Prints the last `line` of a step, ending in three spaces and `where` it
// was taken, or with `where` on a line of its own, `indent` spaces in, if
// the line would be longer than kColumns.
void printLastLine(std::ostream& out, const std::string& line, std::size_t indent,
                   const std::string& where) {
    if (where.empty()) {
        out << line << '\n';
    } else if (line.size() + 3 + where.size() > kColumns) {
        out << line << '\n' << std::string(indent, ' ') << where << '\n';
    } else {
        out << line << "   " << where << '\n';
    }
}

// Writes `text` in lines of at most kColumns, broken at spaces, the first
// after `first`, the others after `next`, the last ending with `where` (see
// printLastLine).
void printWrapped(std::ostream& out, const std::string& first, const std::string& next,
                  std::string_view text, const std::string& where = "") {
    std::string line = first;
    bool wordOnLine = false;
    for (const std::string_view word : splitWords(text)) {
        if (wordOnLine && line.size() + 1 + word.size() > kColumns) {
            out << line << '\n';
            line = next;
            wordOnLine = false;
        }
        if (wordOnLine) line += ' ';
        line += word;
        wordOnLine = true;
    }
    printLastLine(out, line, next.size(), where);
}

// Prints one numbered step, ending with `where` it was taken. A step too
// long for kColumns (three pointers changed together, all named by long
// names) goes on over further lines, broken after a comma and lined up
// under the step's first word.
void printStep(std::ostream& out, std::size_t number, const std::string& step,
               const std::string& where) {
    const std::string label = "  " + std::to_string(number) + ". ";
    std::string line = label;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = step.find(", ", from);
        const std::size_t end = comma == std::string::npos ? step.size() : comma + 1;
        const std::string_view part = std::string_view(step).substr(from, end - from);
        if (line.size() > label.size() && line.size() + 1 + part.size() > kColumns) {
            out << line << '\n';
            line = std::string(label.size(), ' ');
        } else if (line.size() > label.size()) {
            line += ' ';
        }
        line += part;
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    printLastLine(out, line, label.size(), where);
}

// Returns why `words` (a command and what follows it) cannot run, or an
// empty string; the number a command takes (kanan, kiri, cari) goes to
// `value`.
std::string check(const std::vector<std::string_view>& words, std::int32_t& value) {
    const Command* const command = commandNamed(words.front());
    if (command == nullptr) {
        return message("Perintah tidak dikenal: ", words.front(),
                       ". Ketik bantuan untuk daftar perintah.");
    }
    if (!command->takesNumber) return checkArguments(words, 0);
    std::string problem = checkArguments(words, 1);
    return problem.empty() ? readNumber(words[1], value) : problem;
}

// The list's operation that `command` runs, with its argument, as a stop's
// message names it: "insertKANAN(22)", "clear()".
std::string operationName(const Command& command, std::int32_t value) {
    return std::string(command.operation) + "(" +
           (command.takesNumber ? std::to_string(value) : std::string()) + ")";
}

}  // namespace

std::string lineText(const trace::Place& place) {
    const std::string after = std::to_string(trace::lineOf(place.after));
    const std::string before = std::to_string(trace::lineOf(place.before));
    if (place.at != 0) return "(baris " + std::to_string(trace::lineOf(place.at)) + ")";
    if (place.after != 0 && place.before != 0) {
        return "(antara baris " + after + " dan " + before + ")";
    }
    if (place.after != 0) return "(setelah baris " + after + ")";
    if (place.before != 0) return "(sebelum baris " + before + ")";
    return "";
}

std::string stopLineText(const trace::Trace& trace) {
    if (trace.stopCallPlace == 0) return lineText({trace.stopPlace, 0, 0});
    return "(baris " + std::to_string(trace::lineOf(trace.stopPlace)) + ", rekursi dari baris " +
           std::to_string(trace::lineOf(trace.stopCallPlace)) + ")";
}

std::string lineTooLong() {
    return "Baris lebih dari " + std::to_string(kMaxLineLength) + " karakter, tidak dibaca";
}

void printTrace(std::ostream& out, const trace::Trace& trace) {
    const std::size_t count = trace.steps.size();
    if (!trace.whole && count > 0) out << "  tahap terakhir sebelum dihentikan:\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string where = i < trace.places.size() ? lineText(trace.places[i]) : "";
        if (!trace.whole) {
            printWrapped(out, "    ", "      ", trace.steps[i], where);
            continue;
        }
        if (!trace::isShown(i, count)) {
            out << "  ... " << count - 2 * trace::kStepsShownAtEachEnd
                << " tahap tidak ditampilkan ...\n";
            i = count - trace::kStepsShownAtEachEnd;
        }
        printStep(out, i + 1, trace.steps[i], where);
    }
    for (const std::string& lost : trace.lostNodes) {
        out << "  ! node " << lost << " tidak terjangkau lagi dari HEAD\n";
    }
    printFaults(out, trace);
}

void printFaults(std::ostream& out, const trace::Trace& trace) {
    for (const trace::FaultFound& fault : trace.faults) {
        printWrapped(out, "  ! ", "    ", fault.text, lineText({fault.place, 0, 0}));
    }
    if (!trace.stop.empty()) printWrapped(out, "  ! ", "    ", trace.stop, stopLineText(trace));
}

std::string Session::run(std::string_view line) {
    traced_ = false;
    if (line.size() > kMaxLineLength) return lineTooLong();
    const std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) return "";
    std::int32_t value = 0;
    std::string problem = check(words, value);
    if (!problem.empty()) return problem;

    const Command& command = *commandNamed(words.front());
    const bool forPage = display_ == Display::kPage;
    if (command.run != nullptr) {
        // Watched only while the operation runs, so that the drawing's reads
        // are never steps. A stop leaves the list as the operation left it.
        trace::Operation operation(operationName(command, value), tracing_, forPage);
        operation.run([&] { command.run(value); });
        lastTrace_ = operation.finish();
        traced_ = true;
        // With the trace off, the trace holds only the faults, and the last
        // steps of a stop.
        if (!forPage) printTrace(std::cout, lastTrace_);
    } else if (command.name == "jejak") {
        tracing_ = !tracing_;
        std::cout << (tracing_ ? "Jejak: nyala\n" : "Jejak: mati\n");
    } else if (command.name == "bantuan") {
        std::cout << help();
    } else if (command.name == "keluar") {
        ended_ = true;
    }
    // gambar draws the whole list, once the walk from HEAD is known to end.
    if (!forPage && command.drawsAfter) drawUpTo(kDrawnAfterChange);
    if (!forPage && command.name == "gambar") drawUpTo(static_cast<std::size_t>(-1));
    return "";
}

void Session::end() {
    {
        trace::Operation operation("clear()", tracing_, display_ == Display::kPage);
        operation.run(clear);
        lastTrace_ = operation.finish();
        // Said only when something went wrong, steps and all with the trace
        // on: a sound clear() ends the session quietly.
        traced_ =
            !lastTrace_.faults.empty() || !lastTrace_.stop.empty() || !lastTrace_.lostNodes.empty();
        if (traced_ && display_ == Display::kConsole) printTrace(std::cout, lastTrace_);
    }
    trace::releaseDeletedNodes();
}

}  // namespace explorer
