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
    // Runs one command line and returns a JSON object with:
    //   "output"   what the command printed (tampil, cari, gambar, bantuan,
    //              jejak), as text;
    //   "refusal"  why the line was refused, or "";
    //   "tracing"  whether the trace is on after the command;
    //   "ended"    whether the command was keluar, which deletes every node
    //              and starts a new session;
    //   "trace"    null, unless the command was an operation run with the
    //              trace on: then {"count": the number of steps, "steps":
    //              [the shown steps, each {"number", "text", "change", "list":
    //              the list after it, "place"}], "lost": [names]}. What a
    //              step changed is {"kind": "made" or "deleted", "node"},
    //              {"kind": "written" or "read", "node", "field": "next" or
    //              "prev"}, or {"kind": "pointers", "pointers": ["HEAD", ...]}.
    //              Where it was taken is trace::Place, {"at", "after",
    //              "before"}, each a number or null.
    // A line longer than kMaxLineLength is refused as in the console. Memory
    // running out for a node is a refusal too, and leaves the list as it was.
    std::string run(std::string_view line);

    // The list as it is, as JSON, bounded as trace::Snapshot says (the list
    // after a step has the same form): {"chain": [nodes from HEAD],
    // "chainLeftOut", "others": [other nodes], "othersLeftOut", "head",
    // "tail", "temp", "undrawn": {number: name of each node pointed at but
    // not drawn}, "circle": {"from", "to"}, the numbers of the nodes where
    // the chain's next leads back into it, or null}. A node is {"number", "value", "name", "next",
    // "prev", "step", "deleted", "lost", "prevMismatch"}: a link is the number of the node it
    // points to, or null, and "step" is null for a node HEAD does not reach. A pointer is
    // {"number", "value", "name"} or null. It walks the whole list, so the page asks for it once
    // for each drawing, not for each command.
    static std::string list();

private:
    Session session_{Session::Display::kPage};
};

}  // namespace explorer

#endif  // ANTRIAN_EXPLORER_PAGE_H
