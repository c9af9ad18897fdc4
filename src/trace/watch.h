// The watch over one operation (trace::Operation): what it bounds (the
// reads of links and values, the blocks of code and the stack, the output),
// the faults it notes, and its stop.
// The hooks of the traced Node (hooks.cpp) count and report to it; the
// Operation itself, in watch.cpp, starts and ends the watch and puts what it
// saw into a Trace.
#ifndef ANTRIAN_TRACE_WATCH_H
#define ANTRIAN_TRACE_WATCH_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "trace/nodes.h"
#include "trace/promises.h"
#include "trace/trace.h"

namespace trace {

// A fault that the steps alone do not say, named when the operation ends,
// with the place of the code that made it (see findPlacesWith).
struct Fault {
    using Kind = FaultKind;
    Kind kind;
    NodeId node;
    Field field{};          // kReadUnwritten: which link
    std::size_t pointer{};  // kPointerAtDeleted: HEAD, TAIL, temp
    std::int32_t before{};  // kDataChanged: the value before, and the one written
    std::int32_t after{};
    BrokenPromise promise{};  // kBrokenPromise
    std::uint32_t place = 0;
    bool operator==(const Fault& other) const {
        return kind == other.kind && node.number == other.node.number && field == other.field &&
               pointer == other.pointer;
    }
};

// Whether an operation is being watched: from the Operation's making to its
// end, whether it records or not.
bool operationWatched();

// Notes `fault` of the operation being watched, once however often it is
// made, at the place of the code running now unless it has one.
void noteFault(Fault fault);

// HEAD, TAIL and temp as the operation being watched found them.
const std::array<Node*, 3>& pointersAtStart();

// Whether `node` was made by the operation being watched.
bool madeByOperation(const Node* node);

// The name of the list's function that the operation called: "insertKANAN".
std::string operationFunction();

// Stops the operation being watched by throwing Stop; the first stop's
// kind and reason, "<operation> dihentikan: <why>", are the trace's.
[[noreturn]] void stopWith(StopKind kind, const std::string& why);
// Notes a stop's kind and reason as stopWith does, without throwing.
void noteStop(StopKind kind, const std::string& why);

// A node not made with new, going as its function returns: if the list
// still points at it, the fault is named, and the list is left as if it had
// never been linked in, so that the session can go on: HEAD, TAIL and temp
// that point at it as the operation found them, links to it null. The
// caller then takes it out of the nodes alive.
void localNodeGone(Node* node);

// Lets go of every local node alive, as if its function had returned: for
// a stop that leaves the list's frames without running their destructors.
void sweepLocalNodes();

// A node made during the operation: the walk may read its links too.
void countMade();

// A node that may have been lost: one made during the operation, one that
// a link written no longer points at, or the one after a node deleted. With the trace off, only
// these are looked for when the operation ends, so that finding no node lost costs little more than
// the operation itself: a node is lost only if one of these is (see Operation::finish).
void noteMayBeLost(const Node* node);

// The reads of links and values of the operation being watched, and their
// bound: a few a node in play, since a sound operation reads each link and
// value a few times, and one that reads many times more has lost its way.
struct ReadCount {
    std::size_t reads = 0;
    std::size_t bound = 0;
};
extern ReadCount readCount;

// What happens past a bound of the operation's work (the reads, or the
// blocks below): with every step recorded, the operation stops at once;
// otherwise its last steps are recorded first, to show where it went, and
// then it stops.
void readPastBound();

// Counts one read of a link or a value: costs a count and a test while the
// walk is sound.
inline void countRead() {
    if (++readCount.reads > readCount.bound) readPastBound();
}

// The basic blocks of the list's code that the operation being watched has
// run, where the compiler tells of each (see walk.cpp), and their bound: a
// sound operation runs a few dozen a node, and one that runs hundreds of
// times more is in a loop that never ends, whether it touches a node or
// not. And the lowest address its stack may reach: a recursion that never
// ends is stopped there, long before the stack runs out.
struct BlockCount {
    std::size_t blocks = 0;
    std::size_t bound = 0;
    std::uintptr_t stackFloor = 0;
};
extern BlockCount blockCount;

// What happens past the bound on blocks, or the stack's floor, with the
// stack at `stack`: as past the bound on reads, the last steps first.
// Returns whether the operation must stop now; the caller stops it (see
// stopFromBlock), since only it knows how it can be left.
bool blockPastBound(std::uintptr_t stack);

// Counts one block of the list's code about to run, with the stack at
// `stack`; true when the operation must stop. Costs a count and two tests
// while the code is sound.
inline bool countBlock(std::uintptr_t stack) {
    if (!watching) return false;
    if (++blockCount.blocks <= blockCount.bound && stack >= blockCount.stackFloor) return false;
    return blockPastBound(stack);
}

#if defined(ANTRIAN_BLOCKS) && !defined(__clang__) && !defined(__wasm__)
// Where Operation::run goes back to when a stop cannot throw (see walk.cpp):
// __builtin_setjmp's buffer.
extern void* stopLanding[5];
#endif

// Leaves the operation from a block of the list's code once blockPastBound
// said so, its stop's reason already noted: by throwing Stop where the
// code can be unwound from there, otherwise by going straight back to
// Operation::run (see walk.cpp).
[[noreturn]] void stopFromBlock();

}  // namespace trace

#endif  // ANTRIAN_TRACE_WATCH_H
