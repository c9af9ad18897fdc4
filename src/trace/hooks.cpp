// What the traced Node tells the recorder: the functions that trace/list.h
// declares for its links, values and entry, and the Node's own operator new
// and delete. This is where a new kind of step starts: each hook checks what
// the list's code is about to do (a null pointer used as a node, a node used
// after delete, a link never written), counts a read against the watch's
// bound (watch.h), records the step (steps.h) and keeps the books of the
// nodes in play (nodes.h).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "trace/nodes.h"
#include "trace/promises.h"
#include "trace/steps.h"
#include "trace/trace.h"
#include "trace/watch.h"

namespace trace {

namespace {

// The place of the `new` that asked for the node being made. Natively it
// is taken at the call of operator new, which GCC and Clang both put on the
// line of the `new`: GCC gives the code that then initialises the node of
// `new Node{v, p, q}` the line of the function's closing brace. In the page
// it is taken as the node is initialised: there, the call of operator new
// maps to the function's first line.
#ifdef __wasm__
constexpr bool kNewPlacedAtOperatorNew = false;
#else
constexpr bool kNewPlacedAtOperatorNew = true;
#endif
struct NewAsked {
    const void* block = nullptr;
    std::uint32_t place = 0;
};
NewAsked newAsked;

// The links that the list's code gave the node being made (linkGiven),
// until its entry is made, and, while recording, where: for a node made
// without `new` (`Node penjaga{0, HEAD, nullptr}`), the place of its making.
struct LinksGiven {
    const Node* node = nullptr;
    bool next = false;
    bool prev = false;
    std::uint32_t place = 0;
};
LinksGiven linksGiven;

// The node whose destructor ran last, for Node::operator delete to hold.
const Node* lastDeleted = nullptr;

// The block that Node::operator new gave out last, until its node is made:
// a node made anywhere else was not made with `new`.
const void* lastNewBlock = nullptr;

Node* nodeOf(const Entry* entry) {
    return reinterpret_cast<Node*>(reinterpret_cast<char*>(const_cast<Entry*>(entry)) -
                                   offsetof(Node, entry));
}

// Records `event`, a step at which the operation stops: with the trace
// off too, so that the stop shows it, with its line, as its last step.
void noteStoppingStep(const Event& event) {
    if (!recording) startRecording();
    note(event);
}

// Stops the operation at a link used through a null pointer (`doing` it:
// "membaca", "menulis"), recording the step first; `event` says which link.
[[noreturn]] void stopViaNull(Event event, const char* doing) {
    event.viaNull = true;
    noteStoppingStep(event);
    stopWith(StopKind::kViaNull,
             std::string(doing) + " " + fieldName(event.field) + " lewat pointer null");
}

// Stops the operation at a link or value of memory that holds no node the
// recorder saw made (`doing` `what` of it: "menulis data"): memory from
// malloc, or a local node gone, whose memory is the stack's again.
void checkIsNode(const void* owner, const char* doing, const char* what) {
    const auto* const node = static_cast<const Node*>(owner);
    if (isAlive(node) || isHeld(node)) return;
    stopWith(StopKind::kNoNodeThere,
             std::string(doing) + " " + what + " node yang bukan dibuat dengan new (" +
                 (onStack(owner) ? "variabel lokal yang sudah hilang" : "malloc?") + ")");
}

// Whether `owner` was deleted already, a fault when it is used. Only a node
// held can be one deleted: no need to look at its memory otherwise.
bool usedAfterDelete(const Node& owner) {
    const bool deleted = !heldNodes.empty() && owner.entry.state == kStateDeleted;
    if (deleted) noteFault({Fault::Kind::kUsedAfterDelete, idOf(&owner)});
    return deleted;
}

}  // namespace

// --- What the links and values tell, while an operation is watched ---

// Each hook first records the store the list's code made just before, if
// one is noted (walk.cpp), while its function still runs: the hook may stop
// the operation.

void linkGiven(const Node& owner, Field field) {
    if (linksGiven.node != &owner) linksGiven = {&owner, false, false, recording ? placeHere() : 0};
    (field == Field::kNext ? linksGiven.next : linksGiven.prev) = true;
}

void linkWritten(const Node& owner, Field field, const Node* target, const void* code) {
    if (storeNoted) settleStore();
    if (isNull(&owner)) {
        stopViaNull({Event::Kind::kWritten, {}, field, idOf(target), {}, {}}, "menulis");
    }
    checkIsNode(&owner, "menulis", fieldName(field));
    const bool onDeleted = usedAfterDelete(owner);
    const Node* const before = field == Field::kNext ? owner.next.peek() : owner.prev.peek();
    noteMayBeLost(before);
    noteLinkWrite(owner, field, before, code);
    if (recording) {
        Event event{Event::Kind::kWritten, idOf(&owner), field, idOf(target), {}, {}};
        event.onDeleted = onDeleted;
        note(event);
    }
}

Node* linkRead(const Node& owner, Field field, Node* target) {
    if (storeNoted) settleStore();
    if (isNull(&owner)) stopViaNull({Event::Kind::kRead, {}, field, {}, {}, {}}, "membaca");
    checkIsNode(&owner, "membaca", fieldName(field));
    countRead();
    const bool onDeleted = usedAfterDelete(owner);
    const bool unwritten = target == unwrittenLink();
    if (recording || unwritten) {
        Event event{
            Event::Kind::kRead, idOf(&owner), field, unwritten ? NodeId{} : idOf(target), {}, {}};
        event.onDeleted = onDeleted;
        event.unwritten = unwritten;
        if (unwritten) {
            noteStoppingStep(event);
        } else {
            note(event);
        }
    }
    if (unwritten) {
        noteFault({Fault::Kind::kReadUnwritten, idOf(&owner), field});
        stopWith(StopKind::kUnwrittenLink,
                 std::string("membaca ") + fieldName(field) + " yang belum diisi");
    }
    return target;
}

void valueRead(const void* value) {
    if (storeNoted) settleStore();
    if (isNull(value)) stopWith(StopKind::kViaNull, "membaca data lewat pointer null");
    checkIsNode(value, "membaca", "data");
    countRead();
    // A node's value is its first member.
    const Node* const owner = static_cast<const Node*>(value);
    if (recording) noteValueRead(owner, owner->data.peek());
}

void valueWritten(const void* value, std::int32_t written) {
    if (storeNoted) settleStore();
    if (isNull(value)) stopWith(StopKind::kViaNull, "menulis data lewat pointer null");
    checkIsNode(value, "menulis", "data");
    const Node& owner = *static_cast<const Node*>(value);  // a node's value is its first member
    const bool onDeleted = usedAfterDelete(owner);
    // A node made by the operation is being given its value; any other
    // node's value is never the operation's to change.
    const bool changed = !onDeleted && !madeByOperation(&owner);
    const std::int32_t before = owner.data.peek();
    if (changed) {
        Fault fault{Fault::Kind::kDataChanged, idOf(&owner)};
        fault.before = before;
        fault.after = written;
        noteFault(fault);
    }
    if (recording) {
        Event event{Event::Kind::kValue, idOf(&owner), {}, {}, {}, {}};
        event.onDeleted = onDeleted;
        event.value = written;
        event.before = before;
        event.changesData = changed;
        note(event);
    }
}

// --- What a node's making and deletion tell, always ---

Entry::Entry() {
    Node* const node = nodeOf(this);
    // Made during an operation, not by `new`: a local variable of the list's
    // code (one made outside, a test's, is as any node).
    const bool local = lastNewBlock != node && operationWatched();
    enter(node);
    lastNewBlock = nullptr;
    if (local) state = kStateLocal;
    countMade();
    noteMayBeLost(node);
    if (operationWatched()) noteNodeTouched(node);
    if (recording) {
        // Links given when the node is made are written after it is made, by
        // the same `new`.
        const std::uint32_t place = newAsked.block == node    ? newAsked.place
                                    : linksGiven.node == node ? linksGiven.place
                                                              : 0;
        Event made{Event::Kind::kMade, idOf(node), {}, {}, {}, {}};
        made.place = place;
        made.notFromNew = local;
        note(made);
        for (const auto& [field, target] : {std::pair{Field::kNext, node->next.peek()},
                                            std::pair{Field::kPrev, node->prev.peek()}}) {
            // A local node's links not given hold what its stack held: at
            // times, a link of the last node that lived there.
            const bool given =
                !local || (linksGiven.node == node &&
                           (field == Field::kNext ? linksGiven.next : linksGiven.prev));
            if (target != nullptr && target != unwrittenLink() && given) {
                Event written{Event::Kind::kWritten, idOf(node), field, idOf(target), {}, {}};
                written.place = place;
                note(written);
            }
        }
    }
    newAsked = {};
    linksGiven = {};
}

Entry::~Entry() {
    Node* const node = nodeOf(this);
    lastDeleted = nullptr;
    if (state == kStateLocalGone) return;  // a local node a stop left (see sweepLocalNodes)
    try {
        if (!isAlive(node)) {  // deleted before (its memory held, or given back): again
            if (operationWatched()) noteFault({Fault::Kind::kDeletedTwice, idOf(node)});
            if (recording) {
                Event event{Event::Kind::kDeleted, idOf(node), {}, {}, {}, {}};
                event.onDeleted = true;
                note(event);
            }
            return;
        }
        if (state == kStateLocal) {
            localNodeGone(node);
            leave(node);
            return;
        }
        if (recording) note({Event::Kind::kDeleted, idOf(node), {}, {}, {}, {}});
        // What HEAD reached only through it is lost now.
        noteMayBeLost(node->next.peek());
        if (operationWatched()) noteNodeTouched(node);
    } catch (const std::bad_alloc&) {
        stopRecording();  // no memory for the step: the trace stops short
    }
    leave(node);
    lastDeleted = node;
}

}  // namespace trace

#ifdef ANTRIAN_FUNCTION_ENDS
// Where the build has the list's code tell of each function's entry and
// return (GCC's -finstrument-functions: see the CMakeLists.txt at the top),
// a change of HEAD, TAIL or temp since the last step is recorded as a
// function returns, so that a change with no step before or after it (a
// clear() that only sets the pointers to null) is placed before the end of
// the function that made it.
// (The names are the compiler's own.)
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier)
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* /*function*/,
                                                                      void* /*site*/) {}
// NOLINTNEXTLINE(bugprone-reserved-identifier)
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void* /*function*/,
                                                                     void* /*site*/) {
    if (trace::recording) trace::notePointersBefore(trace::placeHere());
}
}
#endif

void* Node::operator new(std::size_t size) {
    void* const block = ::operator new(size);
    std::memset(block, trace::kUnwrittenByte, size);
    trace::lastNewBlock = block;
    trace::newAsked = {};
    if (trace::kNewPlacedAtOperatorNew && trace::recording) {
        trace::newAsked = {block, trace::placeHere()};
    }
    return block;
}

void Node::operator delete(void* block) noexcept {
    if (block == nullptr) return;
    Node* const node = static_cast<Node*>(block);
    if (block == trace::lastNewBlock) {  // its making failed
        trace::lastNewBlock = nullptr;
        ::operator delete(block);
        return;
    }
    // Deleted again (held, or given back already), or not made with new: not
    // the allocator's to take.
    if (block != trace::lastDeleted) return;
    trace::lastDeleted = nullptr;
    // During an operation, held: the list's code may still use it.
    if (trace::operationWatched() && trace::hold(node)) return;
    ::operator delete(block);
}
