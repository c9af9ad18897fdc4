// The recorder of the traced build: what the list's code does to the nodes,
// step by step, while one operation runs. It needs the traced Node of
// trace/list.h, which tells it of every node made and deleted and every link
// read and written; the changes of HEAD, TAIL and temp it sees by comparing
// them before each step and when the operation ends. This is its face, for
// the explorer and the page; the other files of this folder are its rooms,
// one concern each: the nodes in play (nodes.h), the steps (steps.h), the
// list seen whole (snapshots.h), the watch over an operation (watch.h) and
// what the traced Node tells (hooks.cpp).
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
#include <functional>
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

// The number standing for a pointer that is no node's: a link never
// written, say.
constexpr std::uint32_t kNotANode = 0xFFFFFFFF;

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
    bool numbered = false;      // `name` carries its number: another node in play holds its value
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
// that a pointer, or a link of a node alive, still points at; a deleted
// node's links are followed as they were when it was deleted, but never
// drawn.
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
    // During an operation, where the build sees them (a Clang build): the
    // local pointers of the list's functions that are running, each from
    // its first write, by name ("last", or "temp (lokal)" for one named like
    // a global), in the order first written.
    std::vector<std::pair<std::string, PointerSnapshot>> locals;
    // Where the chain's last node's next leads back to a node of the chain,
    // which it does only when the links run in a circle: the numbers of the
    // two nodes, or 0.
    std::uint32_t circleFrom = 0;
    std::uint32_t circleTo = 0;
    // The names of the nodes a link or a pointer points at that are not
    // drawn, by number.
    std::vector<std::pair<std::uint32_t, std::string>> undrawn;
};

// What one step did.
enum class Change {
    kMade,
    kDeleted,
    kWritten,
    kRead,
    kPointers,
    kLocal,
    kValue,
    kCompare,
    kNumber
};

// The list after one shown step, and what that step did: to `node` for a
// node made or deleted, its value written or compared, or a link written or
// read (`field`); to the
// pointers marked in `pointersChanged` (HEAD, TAIL, temp); to the local
// `local` of the list's code (a pointer, or one of the other locals, which
// `variables` holds).
struct StepSnapshot {
    std::size_t index = 0;  // of the step, from 0
    Snapshot after;
    Change change = Change::kPointers;
    std::uint32_t node = 0;
    Field field = Field::kNext;
    std::array<bool, 3> pointersChanged{};
    std::string local;
    // A change of a pointer or local to what it just read from a link:
    // that link, `field` of `node`.
    bool fromLink = false;
    // What else the recorder knows of the step, each fact on its own, as
    // the step's words say it too:
    std::string nodeName;       // `node`'s name ("/" through null)
    std::uint32_t target = 0;   // kWritten, kRead, kLocal: where the link or local points
    bool onDeleted = false;     // on a node deleted already (kDeleted: deleted again)
    bool viaNull = false;       // kWritten, kRead: through a null pointer
    bool unwritten = false;     // kRead: of a link never written
    bool onStack = false;       // kMade, kDeleted: a node not made with new
    std::int64_t value = 0;     // kValue: the value written; kCompare: the node's value
    std::int64_t compared = 0;  // kCompare: what it was compared with
    bool equal = false;         // kCompare: whether the two are equal
    bool changesData = false;   // kValue: of a node in the list before the operation,
    std::string nameBefore;     // named so by its value before the write
    std::string number;         // kNumber: the value written, as the step says it ("2")
    // The other locals of the list's functions running, where the build
    // sees them: each written so far, with its value, and whether it was
    // written since the step before.
    struct Variable {
        std::string name;
        std::string value;
        bool changed = false;
    };
    std::vector<Variable> variables;
};

// The list as it is now.
Snapshot snapshot();

// "HEAD", "TAIL", "temp": the names of a snapshot's pointers and of a
// step's pointersChanged, by index.
const char* pointerName(std::size_t pointer);

// Where in the list's code a step was taken, as far as the build can tell:
// for a step that reads, writes, makes or deletes a node, the place of the
// code that did it (`at`); for a change of HEAD, TAIL or temp, which the
// recorder sees only at the next step, the places of the steps just before
// and just after it. A place is a number that only the build's place finder
// (see findPlacesWith) knows how to read: in the page, a byte offset in the
// module; in the console, the line itself (trace/lines.h). 0 is none (no
// finder, or no such step).
struct Place {
    std::uint32_t at = 0;
    std::uint32_t after = 0;
    std::uint32_t before = 0;
};

// A local variable or parameter of one of the list's functions (see
// variables.h), where the build can tell: what it holds, as far as the
// trace reads it, and where it is.
enum class VariableKind { kNodePointer, kSigned, kUnsigned, kBool, kOther };

struct Variable {
    std::string name;
    std::int64_t offset = 0;  // from its function's frame base
    VariableKind kind = VariableKind::kOther;
    std::uint32_t size = 0;  // in bytes
    // The lines of the block it is declared in, where that is not its
    // function's whole body: it lives only while the code is there (or in
    // a function called from there). 0 and 0 for the whole function.
    std::uint32_t firstLine = 0;
    std::uint32_t lastLine = 0;
};

// Adds `variable` to the function of the list's file whose code is from
// `begin` to `end`: how the page, which reads the module's DWARF when it is
// built (web/sumber.mjs), hands them in, all before its first command.
// Natively, where the program's own DWARF is read, not needed.
void addListVariable(std::uintptr_t begin, std::uintptr_t end, const Variable& variable);

// Gives the place of the list's code that is running now, or 0.
using PlaceFinder = std::uint32_t (*)();
// Gives the line of a place, where places are not lines themselves.
using PlaceLine = std::uint32_t (*)(std::uint32_t place);
// Asks `finder` for the place of each step recorded from now on, and
// `line`, if given, for the line of a place. Without a finder (null), steps
// have no place.
void findPlacesWith(PlaceFinder finder, PlaceLine line = nullptr);
// The line of the list's file at `place`, or 0.
std::uint32_t lineOf(std::uint32_t place);
// Gives the place of the code at an address in the program, or 0: where
// the build's places can be found so, natively (see trace/lines.h).
using CodePlace = std::uint32_t (*)(std::uintptr_t code);
// Asks `finder`, if given, for the place of the list's code at an address:
// for a promise of list.h broken, the line that wrote the link at fault.
void findPlacesOfCodeWith(CodePlace finder);
// Asks `finder`, if given, for the place of the call that a recursion
// repeats, for an operation stopped inside one (see Trace::stopCallPlace).
void findRecursionsWith(PlaceFinder finder);

#ifdef __wasm__
// In WebAssembly, where the list's code is instrumented (the walk), the
// module knows the place of its code itself, with no stack trace (see
// src/trace/walk.cpp): `place` gives the place of the call `calls` of the
// block whose guard is `guard` (0: the block's start), as the page's
// script reads it from the module (web/blok.js). runningPlace is then a
// PlaceFinder, and runningRecursion one for findRecursionsWith.
using BlockPlace = std::uint32_t (*)(const std::uint32_t* guard, std::uint32_t calls);
void findBlockPlacesWith(BlockPlace place);
std::uint32_t runningPlace();
std::uint32_t runningRecursion();
// Forgets the frames of the list's code seen run (an operation starts or
// ends).
void forgetRunningCode();
#endif

// The kinds of fault an operation can make that its steps alone do not
// say.
enum class FaultKind {
    kUsedAfterDelete,
    kReadUnwritten,
    kDeletedTwice,
    kPointerAtDeleted,
    kLocalNodeGone,  // a node not made with new, still pointed at when it went
    kDataChanged,    // the value of a node that was in the list before the operation
    kBrokenPromise,  // a promise of list.h, once the operation ended
};

// One fault, found: its kind, the node it is of (its number; 0 for none),
// its words ("node [3] dipakai setelah dihapus", "[7].next dibaca sebelum
// diisi", "node [3] dihapus dua kali", "HEAD masih menunjuk node [3], yang
// sudah dihapus", "cariDLL mengubah data node [3] menjadi 40"), and where
// the code made it, a place as a step's `at`.
struct FaultFound {
    FaultKind kind = FaultKind::kBrokenPromise;
    std::uint32_t node = 0;
    std::string text;
    std::uint32_t place = 0;
};

// Why an operation was stopped before its end.
enum class StopKind {
    kNone,
    kViaNull,        // a link or a value used through a null pointer
    kNoNodeThere,    // memory that holds no node made with new (malloc, a local gone)
    kUnwrittenLink,  // a link read that was never written
    kWalkRepeats,    // a walk reading the same nodes again: a circle, or one that never moves on
    kEndless,        // code running on and on, touching no node
    kTooDeep,        // a recursion too deep
    kTooMuchOutput,  // output far longer than the list
};

// What one operation did, in words.
struct Trace {
    // Each step, in order: "node baru [22]", "hapus node [22]",
    // "[22].prev = [12]", "baca [7].next: [40]", "[3].data = 40" (a node
    // that was in the list before the operation is named by its value
    // before the write), "[31].data == 12 ? tidak" (a comparison of a
    // node's value, where the build sees it), "langkah = 2" (a count or a
    // flag of the list's code, where the build sees it), and the changes of
    // the
    // three pointers seen together, "HEAD = [22], TAIL = [22], temp = [22]".
    // A step on a node already deleted ends in " (node sudah dihapus)"; a
    // read of a link never written reads "baca [7].next: ? (belum diisi)".
    // Without a recording, only the last steps before a stop (see `stop`).
    std::vector<std::string> steps;
    // Where each of `steps` was taken.
    std::vector<Place> places;
    // The names of the nodes alive that cannot be reached from HEAD along
    // `next`, in the order they were made.
    std::vector<std::string> lostNodes;
    // Each fault the operation made that the steps alone do not say.
    std::vector<FaultFound> faults;
    // Why the operation was stopped before its end, naming it, or empty;
    // and the place of the code that was running when it was.
    std::string stop;
    StopKind stopKind = StopKind::kNone;
    std::uint32_t stopPlace = 0;
    // Where stopped inside a recursion, the place of the call it repeats
    // (where the build can tell), or 0.
    std::uint32_t stopCallPlace = 0;
    // Whether `steps` are all the operation's steps, or only its last ones.
    bool whole = true;
    // Only from a recording asked for them: the list after each shown step.
    std::vector<StepSnapshot> snapshots;
};

// Why an operation is stopped: thrown out of the list's code by the node's
// links, its values or the output, while an Operation watches; the list is
// left as the code left it. The stop's message is in the Operation's trace.
class Stop {};

// Watches the list's code while one operation runs: made just before the
// operation and finished just after it, so that nothing else (the drawing,
// the explorer's own reads) is watched. Only one may live at a time. While it
// lives:
//   - with `record`, each step is recorded (with `snapshots`, the list after
//     each shown step too);
//   - a walk that reads more than a few times as many links and values as
//     there are nodes, which only a walk in a circle or one that never moves
//     on does, is stopped; so is code that runs hundreds of times as many
//     blocks as there are nodes, or a recursion too deep, where the build
//     counts them (a loop or a recursion that never ends without touching a
//     node); so is output far longer than the list, which is cut with a
//     mark; so is a read of a link never written, and the use of a null
//     pointer as a node;
//   - once it has ended, the first promise of list.h that it broke is a
//     fault (see trace/promises.h);
//   - nodes deleted are held back from the allocator, so that using one is a
//     step and a fault, not a crash.
class Operation {
public:
    // `name` names the operation in a stop's message: "insertKANAN(22)".
    Operation(std::string name, bool record, bool snapshots = false);
    // Stops watching, and gives back the memory of the nodes deleted that
    // nothing points at any more (HEAD, TAIL, temp, or a link of a node
    // alive, or of a node deleted that is still pointed at).
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    Operation(Operation&&) = delete;
    Operation& operator=(Operation&&) = delete;

    // Runs `operation`, the list's code, under the watch. A stop ends it
    // where the code was, the list as the code left it; an allocation that
    // fails goes on out (std::bad_alloc).
    void run(const std::function<void()>& operation);

    // Stops watching and says what the operation did (with `record`, or
    // when it was stopped) and which faults it made.
    Trace finish();
};

// Gives back the memory of every node deleted and still held: for the end
// of a session, when nothing can point at one any more.
void releaseDeletedNodes();

// How a walk from HEAD along `next` ends, as the explorer's drawing and
// count see it, without reading anything that is not a node.
struct Chain {
    std::size_t nodes = 0;  // nodes alive passed, up to the limit asked for
    bool endsAtNull = false;
    bool circle = false;  // back at a node passed before: its steps from HEAD in `circleTo`
    std::size_t circleTo = 0;
    bool deleted = false;   // at a node deleted that is still held
    bool notANode = false;  // at a pointer that is not a node's (a link never written, say)
    std::string at;         // the name of that node, or what the pointer is
};
// Walks from HEAD, at most `limit` nodes and one more.
Chain walkFromHead(std::size_t limit);

}  // namespace trace

#endif  // ANTRIAN_TRACE_TRACE_H
