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

#include <cstddef>
#include <cstdint>
#include <string>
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
// number of the node they point to; 0 is null), and its steps from HEAD, or
// -1 if HEAD does not reach it.
struct NodeSnapshot {
    std::uint32_t number = 0;
    std::int32_t value = 0;
    std::string name;
    std::uint32_t next = 0;
    std::uint32_t prev = 0;
    long step = -1;
};

// The nodes alive at one moment, bounded as the drawing is: those HEAD
// reaches along `next`, in order (of more than 12, the first 6 and the last
// 6, with the number left out between them), then any others (at most 6, in
// the order made, and how many more), and where HEAD, TAIL and temp point.
struct Snapshot {
    std::vector<NodeSnapshot> reached;
    std::size_t reachedLeftOut = 0;  // left out after the first 6 of `reached`
    std::vector<NodeSnapshot> others;
    std::size_t othersLeftOut = 0;
    std::uint32_t head = 0;  // the number of the node HEAD points to, or 0
    std::uint32_t tail = 0;
    std::uint32_t temp = 0;
    std::int32_t headValue = 0;  // the value of that node
    std::int32_t tailValue = 0;
    std::int32_t tempValue = 0;
};

// The list after one shown step, and the link that step wrote or read.
struct StepSnapshot {
    std::size_t index = 0;  // of the step, from 0
    Snapshot after;
    std::uint32_t linkNode = 0;  // 0 where the step wrote or read no link
    Field linkField = Field::kNext;
    bool linkWritten = false;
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
