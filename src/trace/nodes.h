// The nodes in play and their memory: every node alive, in the order made,
// each with its number; the nodes deleted whose memory is held back from the
// allocator; and the pattern that a link never written holds. A node's own
// making and deletion (hooks.cpp) add and take them here, and hold a node
// deleted while an operation is watched; the rest of the recorder reads
// them. Nothing here knows of steps or operations.
#ifndef ANTRIAN_TRACE_NODES_H
#define ANTRIAN_TRACE_NODES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "trace/trace.h"

namespace trace {

// What a node's entry holds in `state`: a node alive, or one deleted whose
// memory is held (written by hold, after the destructor).
constexpr std::uint32_t kStateAlive = 0x4E4F4445;    // "NODE"
constexpr std::uint32_t kStateDeleted = 0x44454144;  // "DEAD"
// A node alive that was not made with `new` during an operation: a local
// variable of the list's code, gone when its function returns.
constexpr std::uint32_t kStateLocal = 0x4C4F4B4C;  // "LOKL"
// A local node that a stop of the operation took out of the nodes alive
// before its function's frame was left: its destructor, if it runs, does
// nothing more.
constexpr std::uint32_t kStateLocalGone = 0x474F4E45;  // "GONE"

// The byte a new node's memory is filled with: a link not yet written holds
// a pointer made of it, which is no node's address.
constexpr unsigned char kUnwrittenByte = 0xA5;
// That pointer.
inline Node* unwrittenLink() {
    constexpr std::uintptr_t kPattern = ~std::uintptr_t{0} / 0xFF * kUnwrittenByte;
    // It is what a link's memory holds, never a node's address.
    return reinterpret_cast<Node*>(kPattern);  // NOLINT(performance-no-int-to-ptr)
}

// A pointer no node can have: near address 0, where a null pointer's
// members lie.
inline bool isNull(const void* node) {
    return reinterpret_cast<std::uintptr_t>(node) < 4096;
}

// HEAD, TAIL and temp as they are now.
inline std::array<const Node*, 3> pointersNow() {
    return {HEAD, TAIL, temp};
}

// --- The nodes alive ---

// Adds `node`, being made, to the nodes alive, last, and gives it the next
// number. Numbers count from the last time no node was in play (alive, or
// deleted and held), so that the same commands on an empty list give the
// same trace whatever went before, and a node held keeps a number no new
// node has. Throws std::bad_alloc, having changed nothing, if memory runs
// out.
void enter(Node* node);
// Takes `node`, being deleted, out of the nodes alive.
void leave(Node* node);

bool isAlive(const Node* node);
std::size_t aliveCount();
// Every node alive, as a set.
const std::unordered_set<const Node*>& aliveSet();
// The first node alive in the order made, or null; each node's entry leads
// to the next.
const Node* firstAlive();
// The highest number a node in play can have.
std::uint32_t highestNumber();

// Calls `visit` with each node alive, in the order made.
template <typename Visit>
void forEachAlive(Visit visit) {
    for (const Node* node = firstAlive(); node != nullptr; node = node->entry.madeAfter) {
        visit(node);
    }
}

// --- The nodes deleted and held ---

// The nodes deleted whose memory is held, in the order deleted. Read it
// here; only hold and the releases change it.
extern std::vector<Node*> heldNodes;

// Holds `node`, whose destructor has run and left it out of the nodes
// alive: marks its memory as deleted and keeps it from the allocator.
// False, with nothing held, if memory for that runs out.
bool hold(Node* node);

bool isHeld(const Node* node);

// Calls `visit` with each node held, in the order deleted.
template <typename Visit>
void forEachHeld(Visit visit) {
    for (const Node* node : heldNodes) visit(node);
}

// Gives back the memory of the nodes held that nothing points at any more:
// neither HEAD, TAIL, temp, a link of a node alive, nor a link of a node
// held that something still points at. Those it keeps, to be shown as
// deleted, until nothing does.
void releaseUnreachedNodes();

// --- Nodes not made with new that are gone ---

// Keeps the number and value of `node`, a node not made with `new` that is
// going away (a local variable whose function returns), so that the steps
// of the operation can still name it once its memory is another's.
void keepGone(const Node* node);
// The value of the node numbered `number` kept by keepGone, if it was.
bool goneValue(std::uint32_t number, std::int32_t& value);
// Forgets them: for the start of an operation.
void forgetGone();

// Whether `memory` lies on the stack of the code running now: what a
// pointer to a local variable, or to one gone, points into.
bool onStack(const void* memory);

// --- Names of nodes in a step ---

// A node as a step names it: its address and its number (0 for null,
// kNotANode for a pointer that is no node's).
struct NodeId {
    const Node* node = nullptr;
    std::uint32_t number = 0;
};

NodeId idOf(const Node* node);

}  // namespace trace

#endif  // ANTRIAN_TRACE_NODES_H
