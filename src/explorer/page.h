// The explorer for the web page: one command line in, everything the page
// shows out, as one JSON object. The page's script only renders it; what a
// command does, and what it is refused for, is decided here, by the same
// code as in the console explorer.
#ifndef ANTRIAN_EXPLORER_PAGE_H
#define ANTRIAN_EXPLORER_PAGE_H

#include <string>
#include <string_view>

#include "explorer/commands.h"

namespace explorer {

class Page {
public:
    // Runs one command line and returns what the page shows of it, as JSON:
    // an `answer` as page.schema.json, beside this file, has it (what the
    // command printed, its refusal, its trace, step by step, each fact of a
    // step in a field of its own, its faults and its stop). A line longer
    // than kMaxLineLength is refused as in the console. Memory running out
    // for a node is a refusal too, and leaves the list as it was.
    std::string run(std::string_view line);

    // The list as it is, as JSON, bounded as trace::Snapshot says (the list
    // after a step has the same form): a `list` of page.schema.json. It
    // walks the whole list, so the page asks for it once for each drawing,
    // not for each command.
    static std::string list();

private:
    Session session_{Session::Display::kPage};
};

}  // namespace explorer

#endif  // ANTRIAN_EXPLORER_PAGE_H
