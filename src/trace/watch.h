// The watch over one operation (trace::Operation): what it bounds (the
// reads of links and values, the output), the faults it notes, and its stop.
// The hooks of the traced Node (hooks.cpp) count and report to it; the
// Operation itself, in watch.cpp, starts and ends the watch and puts what it
// saw into a Trace.
#ifndef ANTRIAN_TRACE_WATCH_H
#define ANTRIAN_TRACE_WATCH_H

#include <cstddef>
#include <string>

#include "trace/nodes.h"
#include "trace/trace.h"

namespace trace {

// A fault that the steps alone do not say, named when the operation ends.
struct Fault {
    enum class Kind { kUsedAfterDelete, kReadUnwritten, kDeletedTwice, kPointerAtDeleted };
    Kind kind;
    NodeId node;
    Field field{};          // kReadUnwritten: which link
    std::size_t pointer{};  // kPointerAtDeleted: HEAD, TAIL, temp
    bool operator==(const Fault& other) const {
        return kind == other.kind && node.number == other.node.number && field == other.field &&
               pointer == other.pointer;
    }
};

// Whether an operation is being watched: from the Operation's making to its
// end, whether it records or not.
bool operationWatched();

// Notes `fault` of the operation being watched, once however often it is
// made.
void noteFault(const Fault& fault);

// Stops the operation being watched by throwing Stop; the first stop's
// reason, "<operation> dihentikan: <why>", is the trace's.
[[noreturn]] void stopWith(const std::string& why);

// A node made during the operation: the walk may read its links too.
void countMade();

// The reads of links and values of the operation being watched, and their
// bound: a few a node in play, since a sound operation reads each link and
// value a few times, and one that reads many times more has lost its way.
struct ReadCount {
    std::size_t reads = 0;
    std::size_t bound = 0;
};
extern ReadCount readCount;

// What happens past the bound: with every step recorded, the operation
// stops at once; otherwise its last steps are recorded first, to show where
// it went, and then it stops.
void readPastBound();

// Counts one read of a link or a value: costs a count and a test while the
// walk is sound.
inline void countRead() {
    if (++readCount.reads > readCount.bound) readPastBound();
}

}  // namespace trace

#endif  // ANTRIAN_TRACE_WATCH_H
