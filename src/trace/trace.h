// The recorder of the traced build: what the list's code does to the nodes,
// step by step, while one operation runs. It needs the traced Node of
// trace/list.h, which tells it of every node made and deleted and every link
// read and written; the changes of HEAD, TAIL and temp it sees by comparing
// them before each step and when the operation ends.
//
// Nodes are named by their value in brackets, "[22]", and null by "/".
// Where two nodes hold the same value (two alive, or one alive and one
// deleted during the operation), each of them is also named by its number,
// the order in which the program made it: "[5#1]" and "[5#3]" are the first
// and the third node made.
#ifndef ANTRIAN_TRACE_TRACE_H
#define ANTRIAN_TRACE_TRACE_H

#include <cstddef>
#include <string>
#include <vector>

#include "trace/list.h"

namespace trace {

// What one operation did, in words.
struct Trace {
    // Each step, in order: "node baru [22]", "hapus node [22]",
    // "[22].prev = [12]", "baca [7].next -> [40]", and the changes of the
    // three pointers seen together, "HEAD = [22], TAIL = [22], temp = [22]".
    std::vector<std::string> steps;
    // The names of the nodes alive that cannot be reached from HEAD along
    // `next`, in the order they were made.
    std::vector<std::string> lostNodes;
};

// Records while it lives: made just before an operation runs and finished
// just after it, so that nothing else (the drawing, the explorer's own
// reads) becomes a step. Only one may live at a time.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Stops recording and says what the operation did.
    Trace finish();
};

// How many nodes are alive: made and not yet deleted, reachable or not.
std::size_t nodesAlive();

}  // namespace trace

#endif  // ANTRIAN_TRACE_TRACE_H
