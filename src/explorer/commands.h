// The explorer's commands: one command line parsed, checked and run on the
// list, with what it shows printed on standard output. The console explorer
// (jelajah.cpp) reads the lines; this module decides what each one does.
#ifndef ANTRIAN_EXPLORER_COMMANDS_H
#define ANTRIAN_EXPLORER_COMMANDS_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "trace/trace.h"

namespace explorer {

// No command is longer than this; a longer line is refused unread.
constexpr std::size_t kMaxLineLength = 256;

// Every line the explorer prints fits in this many columns.
constexpr std::size_t kColumns = 80;

extern const char* const kGreeting;  // the first line, ending in a newline
extern const char* const kPrompt;    // before each command, with no newline

// The refusal of a line longer than kMaxLineLength.
std::string lineTooLong();

// Where a step was taken, as a line of the list's file (see
// trace::findPlacesWith): "(baris 40)" for a step taken on one line. A
// change of HEAD, TAIL or temp is seen only at the next step, so it is given
// as the lines it lies between, "(antara baris 24 dan 36)", "(setelah baris
// 41)" or "(sebelum baris 23)", never as one line, even between two steps on
// the same line (a loop's body lies between two of its tests). Empty where
// nothing is known.
std::string lineText(const trace::Place& place);
// Where an operation was stopped: "(baris 70)", or inside a recursion, with
// the line of the call it repeats, "(baris 68, rekursi dari baris 70)".
std::string stopLineText(const trace::Trace& trace);

// Lists an operation's steps on `out`, one a line, numbered from 1: all of
// them up to 40, and otherwise the first 20 and the last 20 with the number
// left out between them (or, of an operation stopped with the trace off,
// its last steps under a heading); then a line for each node HEAD no longer
// reaches, and printFaults. A step too long for kColumns goes on over
// further lines, broken after a comma.
void printTrace(std::ostream& out, const trace::Trace& trace);

// Writes a line starting "  !" for each fault an operation made, and for
// why it was stopped, if it was, broken at spaces to fit kColumns.
void printFaults(std::ostream& out, const trace::Trace& trace);

class Session {
public:
    // For the console, a session prints all it shows; for the web page,
    // which draws the list and lists the steps itself, it prints neither
    // the steps nor the drawing after a change, and keeps the trace of the
    // last operation, with the list after each shown step (lastTrace).
    enum class Display { kConsole, kPage };
    explicit Session(Display display = Display::kConsole) : display_(display) {}

    // Runs one command line (without its line end) and prints on standard
    // output what it shows: the operation's own output, then its steps while
    // the trace is on, then the drawing after kanan, kiri and hapus while the
    // list has at most 12 nodes. A blank line does nothing. Returns why the
    // line was refused (one line of at most kColumns, with no newline), or an
    // empty string if it ran; a refused line changes nothing. Throws
    // std::bad_alloc, with the list as it was, if no node can be allocated.
    std::string run(std::string_view line);

    // Deletes every node with the list's clear(), watched and traced as
    // `hapus` is, and gives back the memory of the nodes deleted: for the
    // end of a session (keluar, or the end of input). Only if clear() goes
    // wrong (a fault, a stop, nodes left) does it print what `hapus` would
    // but the drawing (for the page, keeping it as lastTrace). A list whose
    // clear() does not delete every node keeps those.
    void end();

    // True once `keluar` has run.
    [[nodiscard]] bool ended() const { return ended_; }

    // True while the trace is on.
    [[nodiscard]] bool tracing() const { return tracing_; }

    // For the page: what the last command did, if it was an operation: its
    // trace (its steps only with the trace on), its faults and its stop;
    // otherwise null.
    [[nodiscard]] const trace::Trace* lastTrace() const { return traced_ ? &lastTrace_ : nullptr; }

private:
    Display display_;
    bool tracing_ = false;
    bool ended_ = false;
    bool traced_ = false;
    trace::Trace lastTrace_;
};

}  // namespace explorer

#endif  // ANTRIAN_EXPLORER_COMMANDS_H
