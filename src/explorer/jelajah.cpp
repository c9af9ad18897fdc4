// The explorer, antrian-jelajah: reads commands from standard input, one a
// line, and runs them on the list (see commands.h), so that a learner can
// try each operation by hand and see what it did to the nodes, step by step
// if they like. A line it cannot use is refused with a one-line message on
// standard error, and changes nothing.

#include <cstdlib>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>

#include "explorer/commands.h"
#include "list.h"

namespace {

enum class LineRead { kLine, kTooLong, kEnd };

// Reads one line from `in` into `line`, without its end (\n, or \r\n). A
// line longer than explorer::kMaxLineLength is read to its end but not kept:
// however long it is, it costs no more memory than a command can take.
// Returns kEnd when the input has ended before any character of a line.
LineRead readLine(std::streambuf& in, std::string& line) {
    line.clear();
    std::size_t length = 0;
    for (int c = in.sbumpc(); c != '\n'; c = in.sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            if (length == 0) return LineRead::kEnd;
            break;
        }
        ++length;
        // One character more than a command may take: a \r that ends it.
        if (line.size() <= explorer::kMaxLineLength) line.push_back(static_cast<char>(c));
    }
    if (length == line.size() && !line.empty() && line.back() == '\r') {
        line.pop_back();
        --length;
    }
    return length > explorer::kMaxLineLength ? LineRead::kTooLong : LineRead::kLine;
}

}  // namespace

int main() {
    // Standard input is read a character at a time. Apart from the C
    // library's streams, std::cin keeps a buffer of its own, and a character
    // costs no call: a line of 100 MB is skipped in a fraction of a second.
    // (std::cerr stays tied to std::cout, which it flushes before a refusal.)
    std::ios::sync_with_stdio(false);
    try {
        explorer::Session session;
        std::cout << explorer::kGreeting;
        std::string line;
        while (!session.ended()) {
            std::cout << explorer::kPrompt << std::flush;
            const LineRead read = readLine(*std::cin.rdbuf(), line);
            if (read == LineRead::kEnd) {
                std::cout << '\n';  // input ended: end the prompt's line
                break;
            }
            const std::string refusal =
                read == LineRead::kTooLong ? explorer::lineTooLong() : session.run(line);
            if (!refusal.empty()) std::cerr << refusal << std::endl;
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
