// What list.h promises of the whole list between operations, checked after
// each one, so that a mistake is named right after the operation that made
// it, with the line that last wrote the pointer or link at fault:
//   - a list with a HEAD has a TAIL;
//   - HEAD's prev is null;
//   - every node after HEAD has for prev the node whose next points to it;
//   - following next from HEAD ends at TAIL.
// (That the walk from HEAD reaches every node, and once, the lost nodes and
// the stops say.) The operation's writes of links, and of HEAD, TAIL and
// temp where the build sees them, are noted as it runs; a list the
// operation left sound is known so from the nodes it touched alone, so that
// the check costs little more than the operation itself.
#ifndef ANTRIAN_TRACE_PROMISES_H
#define ANTRIAN_TRACE_PROMISES_H

#include <cstddef>
#include <cstdint>

#include "trace/nodes.h"
#include "trace/trace.h"

namespace trace {

// Which promise is broken.
enum class Promise {
    kTailSet,       // HEAD points at a node, TAIL at none
    kHeadPrevNull,  // HEAD's prev is not null
    kPrevBack,      // a node's prev is not the node before it
    kTailLast,      // TAIL is not the node where next from HEAD ends
};

// A promise broken: which; the node whose link is at fault (kHeadPrevNull,
// kPrevBack) or that HEAD points at (kTailSet) or the chain ends at
// (kTailLast); the node before it (kPrevBack); whether the link or TAIL at
// fault was written by the operation; and where it last was, as a place.
struct BrokenPromise {
    Promise promise{};
    NodeId node;
    NodeId before;
    bool written = false;
    std::uint32_t place = 0;
};

// Starts noting an operation's writes.
void startNotingWrites();

// The list's code writes `field` of `owner`, linked to `before` until now,
// with its code at `code` (see Link's assign in list.h: a return address,
// or null where the build has none).
void noteLinkWrite(const Node& owner, Field field, const Node* before, const void* code);
// A node the operation made or deleted: the nodes around it are touched.
void noteNodeTouched(const Node* node);
// The list's code writes HEAD, TAIL or temp (`pointer`, their index), with
// its code at `code`, as noteLinkWrite's: where the build sees such a store
// (walk.cpp).
void notePointerWrite(std::size_t pointer, const void* code);

// After an operation that ran to its end and lost no node: the first
// promise it broke, if any, unless it is the one reported last, which is
// not said again while it stays broken. False if none is to be said.
// `pointersAtStart` are HEAD, TAIL and temp as the operation found them.
bool brokenPromise(const std::array<Node*, 3>& pointersAtStart, BrokenPromise& broken);

// Whether HEAD surely reaches `node` along `next`: the walk back along
// `prev` from it comes to HEAD, each node's `next` leading back. False where
// it cannot tell.
bool surelyReached(const Node* node);

}  // namespace trace

#endif  // ANTRIAN_TRACE_PROMISES_H
