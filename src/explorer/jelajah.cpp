// The explorer, antrian-jelajah: reads commands from standard input, one a
// line, and runs them on the list (see commands.h), so that a learner can
// try each operation by hand and see what it did to the nodes, step by step
// if they like. A line it cannot use is refused with a one-line message on
// standard error, and changes nothing.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "explorer/commands.h"
#include "trace/lines.h"

namespace {

enum class LineRead { kLine, kTooLong, kEnd };

// Reads standard input a line at a time, through the C library's fgets into
// a buffer of its own: no call per character, so a line of 100 MB is skipped
// in a fraction of a second, and nothing allocated outlives the program
// (unlike the buffers of C++ streams untied from the C library's).
class LineReader {
public:
    // Reads one line into `line`, without its end (\n, or \r\n). A line
    // longer than explorer::kMaxLineLength is read to its end but not kept:
    // however long it is, it costs no more memory than a command can take.
    // Returns kEnd when the input has ended before any character of a line.
    LineRead read(std::string& line) {
        line.clear();
        std::size_t length = 0;
        bool ended = false;
        while (true) {
            const std::size_t got = nextPiece();
            if (got == 0) {
                if (length == 0) return LineRead::kEnd;
                break;
            }
            ended = buffer_[got - 1] == '\n';
            const std::size_t characters = ended ? got - 1 : got;
            length += characters;
            // One character more than a command may take: a \r that ends it.
            const std::size_t room =
                explorer::kMaxLineLength + 1 - std::min(line.size(), explorer::kMaxLineLength + 1);
            line.append(buffer_, std::min(characters, room));
            if (ended) break;
        }
        if (length == line.size() && !line.empty() && line.back() == '\r') {
            line.pop_back();
            --length;
        }
        return length > explorer::kMaxLineLength ? LineRead::kTooLong : LineRead::kLine;
    }

private:
    // Reads the next piece of a line (up to and with its \n, or as much as
    // the buffer holds) and returns its length, 0 at the end of input. fgets
    // does not say how much it read, and a line may hold a NUL: the buffer is
    // filled with \n first. A piece holds \n at most as its last character,
    // so the first \n in the buffer is either the piece's own, with the NUL
    // that fgets ends it with right after it, or the first byte after that
    // NUL. No \n at all: the piece fills the buffer.
    std::size_t nextPiece() {
        std::memset(buffer_, '\n', sizeof buffer_);
        if (std::fgets(buffer_, sizeof buffer_, stdin) == nullptr) return 0;
        const void* newline = std::memchr(buffer_, '\n', sizeof buffer_);
        if (newline == nullptr) return sizeof buffer_ - 1;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_);
        const bool own = at + 1 < sizeof buffer_ && buffer_[at + 1] == '\0';
        return own ? at + 1 : at - 1;
    }

    char buffer_[4096];
};

LineReader input;

}  // namespace

int main() {
    // std::cerr stays tied to std::cout, which it flushes before a refusal.
    explorer::Session session;
    trace::findPlacesWith(trace::lineFinder());  // each traced step names its line, if it can
    trace::findPlacesOfCodeWith(&trace::lineOfCode);
    trace::findRecursionsWith(trace::recursionFinder());
    try {
        std::cout << explorer::kGreeting;
        std::string line;
        while (!session.ended()) {
            std::cout << explorer::kPrompt << std::flush;
            const LineRead read = input.read(line);
            if (read == LineRead::kEnd) {
                std::cout << '\n';  // input ended: end the prompt's line
                break;
            }
            const std::string refusal =
                read == LineRead::kTooLong ? explorer::lineTooLong() : session.run(line);
            if (!refusal.empty()) std::cerr << refusal << std::endl;
        }
        session.end();
    } catch (const std::bad_alloc&) {
        // As in the demonstration: release what was built and say why.
        session.end();
        std::cerr << "Memori tidak cukup untuk menambah data ke Antrian" << std::endl;
        return EXIT_FAILURE;
    }
    return 0;
}
