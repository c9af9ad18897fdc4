// The steps of a recording: what the list's code did, kept as events that
// name nodes by address and number, each with its place in the code; the
// names of nodes; and the words of each step. Events are put into words
// only when the operation ends: a node's value may be set after it is made
// (`new Node` and then `temp->data = v`), and whether its name needs its
// number depends on every node in play.
#ifndef ANTRIAN_TRACE_STEPS_H
#define ANTRIAN_TRACE_STEPS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "trace/nodes.h"
#include "trace/trace.h"
#include "trace/variables.h"

namespace trace {

// One step, as recorded.
struct Event {
    // What the step did: the kinds a shown step's snapshot says.
    using Kind = Change;
    Kind kind;
    NodeId node;    // the node made, deleted, or whose link is written or read, or value written
    Field field{};  // kWritten, kRead: which link
    NodeId target;  // kWritten, kRead, kLocal: where the link or local points
    std::array<bool, 3> changed{};     // kPointers: HEAD, TAIL, temp
    std::array<NodeId, 3> pointers{};  // kPointers: where each now points
    bool onDeleted = false;            // the node was deleted already
    bool unwritten = false;            // kRead: of a link never written
    bool viaNull = false;              // kRead, kWritten: of a null pointer's link
    bool notFromNew = false;           // kMade, kDeleted: of a node not made with new
    // kValue: the value written, and the one before it, of a node that was
    // in the list before the operation (`changesData`), which the step names it
    // by; a node made by the operation is being given its value.
    std::int32_t value = 0;
    std::int32_t before = 0;
    bool changesData = false;
    // kCompare: the node's value just read (`value`) compared with
    // `compared`, and whether the two are equal.
    std::int64_t compared = 0;
    bool equal = false;
    // kNumber: a local of the list's code that holds no node (a count, a
    // flag: `local`) written, and its value as the step says it ("2",
    // "true").
    std::string number{};
    // kPointers (one pointer) and kLocal: the value written was just read
    // from the link `field` of `node`, on the same line (`last = last->next`).
    bool fromLink = false;
    // Where the code took it: for kPointers, only where the write itself was
    // seen (see noteStore); 0 if not known.
    std::uint32_t place = 0;
    // kPointers without a place, seen as a function of the list's code
    // returned: the place of its end, which the change comes before (given
    // only to a change with no step before or after it).
    std::uint32_t placeBefore = 0;
    const Variable* local = nullptr;  // kLocal, kNumber: the local written
    // The frame of the list's function that was running (kLocal: the
    // local's), where the build sees it (see codeFrame), or 0.
    std::uintptr_t frame = 0;
};

// A write of a local of the list's code that holds no node (a count, a
// flag), where the build sees it: not a step, but shown with the steps (the
// page's Variabel), made before the step `before` (an index in the events).
struct ValueWritten {
    std::size_t before = 0;
    const Variable* local = nullptr;
    std::uintptr_t frame = 0;
    std::string value;  // "2", "true"
};

// A write that the list's code is about to make, seen by the compiler's
// instrumentation where the build has it (walk.cpp): to HEAD, TAIL or temp
// (`pointer`, their index), or to a local of the list's functions, a
// `Node*` or one that holds a number or a flag.
struct Store {
    const void* address = nullptr;
    std::uint32_t place = 0;
    std::size_t pointer = 0;             // when `local` is null
    const Variable* local = nullptr;     // the local written, or null
    const Function* function = nullptr;  // the local's function
    std::uintptr_t frame = 0;            // the frame of the function storing
};

// Whether steps are being recorded now. Read it here; startRecording and
// stopRecording change it.
extern bool recording;

// Starts recording, with no step yet; HEAD, TAIL and temp as they are now
// are where the first change of them is seen from.
void startRecording();
void stopRecording();

// Records the changes of HEAD, TAIL and temp since the last step, if any,
// as made before `end`, the place where a function of the list's code
// returns.
void notePointersBefore(std::uint32_t end);
// Takes HEAD, TAIL and temp as they are now as seen at the last step: for
// a change the recorder made itself, which is no step of the list's code.
void seePointersAsTheyAre();
// Records `event`, with the place of the code that is running unless it has
// one already, after any change of HEAD, TAIL or temp since the last step.
void note(Event event);
// Records the changes of HEAD, TAIL and temp since the last step, if any, as
// one step: the code between two steps may change several of them, in an
// order that cannot be seen.
void notePointers();

// A read of the value `value` of `node` by the list's code, which it may
// compare next: while recording, a comparison of it (noteComparison) right
// after, before any other step or instrumented point, is a step.
void noteValueRead(const Node* node, std::int32_t value);
// A comparison of two values of 4 bytes that the list's code makes, where
// the build tells of it (walk.cpp): the step of comparing the value just
// read, if one of them is that value.
void noteComparison(std::uint32_t a, std::uint32_t b);
// A store of the list's code: a value read before it was not compared.
void forgetValueRead();

// Notes that `store` is about to be made, having recorded any earlier one;
// it is recorded as a step, with the value written, at the next step, at
// the next instrumented point of the list's code (settleStore), or when the
// operation ends.
void noteStore(const Store& store);
// Records the store noted, if any, now that it is made. `returned`: the
// list's functions have all returned, so a write to a local is let go
// unrecorded, its frame gone.
void settleStore(bool returned = false);
// The frame of the list's function that ran the last instrumented point of
// its code (walk.cpp), or 0; a frame deeper in the stack is a lower number.
// Each step recorded is given it.
extern std::uintptr_t codeFrame;

// Whether a store is noted and not yet recorded, and which. Read it here.
extern bool storeNoted;
const Store& notedStore();

// The steps recorded so far, in order, and the writes of the other locals
// among them.
const std::vector<Event>& recordedEvents();
const std::vector<ValueWritten>& recordedValues();
// Forgets them.
void forgetEvents();

// The place of the list's code that is running now (see findPlacesWith),
// or 0 without a place finder.
std::uint32_t placeHere();

// The place of the list's code at `code`, an address in the program (see
// findPlacesOfCodeWith), or 0.
std::uint32_t placeOfCode(std::uintptr_t code);

// The place of the call that the recursion running now repeats (see
// findRecursionsWith), or 0.
std::uint32_t recursionCallHere();

// The places of `events`: a change of the pointers whose write was not seen
// lies between the steps around it, the last ones before `end`, the place
// where the operation was stopped, if it was.
std::vector<Place> placesOf(const std::vector<Event>& events, std::uint32_t end = 0);

// Names nodes: "[V]", or "[V#n]" where another node in play (alive, or
// deleted and held) holds the same value; null is "/", and a pointer that
// is no node's "?". Made when the names are needed, from the nodes then in
// play.
class Names {
public:
    Names();

    std::string operator()(std::uint32_t number, std::int32_t value) const;
    std::string operator()(const NodeId& id) const;
    // Whether a node holding `value` is named with its number.
    bool numbered(std::int32_t value) const;

private:
    std::unordered_map<std::int32_t, std::size_t> holding_;
};

const char* fieldName(Field field);
// A local pointer's name as the steps give it: its own, or "temp (lokal)"
// for one named like a global.
std::string localName(const Variable& local);

// The words of one step: see Trace::steps.
std::string describe(const Event& event, const Names& name);

}  // namespace trace

#endif  // ANTRIAN_TRACE_STEPS_H
