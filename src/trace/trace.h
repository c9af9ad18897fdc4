// The recorder of the traced build: what the list's code does to the nodes,
// step by step, while one operation runs. It needs the traced Node of
// trace/list.h, which tells it of every node made and deleted and every link
// read and written; the changes of HEAD, TAIL and temp it sees by comparing
// them before each step and when the operation ends.
//
// Nodes are named by their value in brackets, "[22]", and null by "/".
// Where two nodes hold the same value (two alive, or one alive and one
// deleted during the operation), each of them is also named by its number:
// "[5#1]" and "[5#3]" are the first and the third node made since no node
// was alive.
#ifndef ANTRIAN_TRACE_TRACE_H
#define ANTRIAN_TRACE_TRACE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "trace/list.h"

namespace trace {

// An operation of more than kStepsShownWhole steps is shown as its first and
// its last kStepsShownAtEachEnd.
constexpr std::size_t kStepsShownWhole = 40;
constexpr std::size_t kStepsShownAtEachEnd = 20;

// Whether step `index` (from 0) of `count` is shown.
constexpr bool isShown(std::size_t index, std::size_t count) {
    return count <= kStepsShownWhole || index < kStepsShownAtEachEnd ||
           index >= count - kStepsShownAtEachEnd;
}

// One node in a snapshot: its number, value and name, its links (by the
// number of the node they point to; 0 is null), its steps from HEAD, or -1
// if HEAD does not reach it along `next` through nodes alive, and what the
// drawing must say of it (see Snapshot).
struct NodeSnapshot {
    std::uint32_t number = 0;
    std::int32_t value = 0;
    std::string name;
    std::uint32_t next = 0;
    std::uint32_t prev = 0;
    long step = -1;
    bool deleted = false;       // deleted during the operation, still pointed at
    bool lost = false;          // nothing reaches it any more
    bool prevMismatch = false;  // its prev does not point back
};

// Where HEAD, TAIL or temp points: the node's number (0 for null), value
// and name.
struct PointerSnapshot {
    std::uint32_t number = 0;
    std::int32_t value = 0;
    std::string name;
};

// The nodes at one moment, bounded as the drawing is:
//   - `chain`: the nodes from HEAD along `next`, in order, up to null, a
//     node seen before or an unknown one (of more than 12, the first 6 and
//     the last 6, with the number left out between them);
//   - `others`: the other nodes, at most 6 (those not lost first, each
//     group in the order made), and how many more.
// Both hold the nodes alive and, during an operation, the nodes it deleted
// that a pointer or a link still points at; a deleted node's links are
// followed as they were when it was deleted, but never drawn.
//
// A node is lost when nothing reaches it any more. Between two steps of an
// operation, that is when no path of links leads to it from HEAD, TAIL or
// temp (a node made during the operation that nothing has pointed at yet is
// new, not lost); once an operation has ended, when HEAD does not reach it
// along `next`, as the trace's lost nodes. A prev does not point back when,
// in the chain, it is not the node before (null for the first), unless,
// during an operation, it is a node being linked in whose `next` is this
// node; outside the chain, once an operation has ended, when its node's
// `next` is not this node.
struct Snapshot {
    std::vector<NodeSnapshot> chain;
    std::size_t chainLeftOut = 0;  // left out after the first 6 of `chain`
    std::vector<NodeSnapshot> others;
    std::size_t othersLeftOut = 0;
    std::array<PointerSnapshot, 3> pointers;  // HEAD, TAIL, temp
    // The names of the nodes a link or a pointer points at that are not
    // drawn, by number.
    std::vector<std::pair<std::uint32_t, std::string>> undrawn;
};

// What one step did.
enum class Change { kMade, kDeleted, kWritten, kRead, kPointers };

// The list after one shown step, and what that step did: to `node` for a
// node made or deleted, or a link written or read (`field`); to the
// pointers marked in `pointersChanged` (HEAD, TAIL, temp).
struct StepSnapshot {
    std::size_t index = 0;  // of the step, from 0
    Snapshot after;
    Change change = Change::kPointers;
    std::uint32_t node = 0;
    Field field = Field::kNext;
    std::array<bool, 3> pointersChanged{};
};

// The list as it is now.
Snapshot snapshot();

// What one operation did, in words.
struct Trace {
    // Each step, in order: "node baru [22]", "hapus node [22]",
    // "[22].prev = [12]", "baca [7].next -> [40]", and the changes of the
    // three pointers seen together, "HEAD = [22], TAIL = [22], temp = [22]".
    std::vector<std::string> steps;
    // The names of the nodes alive that cannot be reached from HEAD along
    // `next`, in the order they were made.
    std::vector<std::string> lostNodes;
    // Only from a recording asked for them: the list after each shown step.
    std::vector<StepSnapshot> snapshots;
};

// Records while it lives: made just before an operation runs and finished
// just after it, so that nothing else (the drawing, the explorer's own
// reads) becomes a step. Only one may live at a time.
class Recording {
public:
    // With `snapshots`, finish() also gives the list after each shown step.
    explicit Recording(bool snapshots = false);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Stops recording and says what the operation did.
    Trace finish();
};

}  // namespace trace

#endif  // ANTRIAN_TRACE_TRACE_H
