// list.h's promises, checked after each operation (see promises.h).

#include "trace/promises.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "trace/steps.h"

namespace trace {

namespace {

// A write of a link, and where its code was: natively the address of the
// code (the line table gives its line only when a promise it broke is
// said), in the page a place itself (the page's places are cheap to read
// only for lists of the size one draws).
struct LinkWrite {
    const Node* owner;
    Field field;
    std::uintptr_t code;
};

#ifdef __wasm__
constexpr std::size_t kPlacedWritesUpTo = 1000;  // nodes alive
#endif

struct Writes {
    std::vector<LinkWrite> links;
    std::vector<const Node*> touched;  // whose links, or the links to them, may have changed
    std::array<bool, 3> pointerWritten{};
    std::array<std::uintptr_t, 3> pointerCode{};
    std::vector<const Node*> reached;  // found reached from HEAD, once the operation has ended
};
// How many of those are kept: a few are asked of.
constexpr std::size_t kReachedKept = 16;
Writes writes;

// The promises reported, while each may still be broken: which, and the
// nodes it was broken at (see BrokenPromise). Each is said once, however
// many operations leave it broken.
struct Reported {
    Promise promise{};
    NodeId node;
    NodeId before;
};
std::vector<Reported> reported;

// The place of a write's code (see LinkWrite), or 0.
std::uint32_t placeOfWrite(std::uintptr_t code) {
#ifdef __wasm__
    return static_cast<std::uint32_t>(code);
#else
    // A return address: the call lies just before it.
    return code != 0 ? placeOfCode(code - 1) : 0;
#endif
}

// The code of a write about to be made, as LinkWrite keeps it.
std::uintptr_t codeOfWrite(const void* returnAddress) {
#ifdef __wasm__
    static_cast<void>(returnAddress);
    return aliveCount() <= kPlacedWritesUpTo ? placeHere() : 0;
#else
    return reinterpret_cast<std::uintptr_t>(returnAddress);
#endif
}

// The last write by the operation of `field` of `owner`, or null.
const LinkWrite* lastWrite(const Node* owner, Field field) {
    for (auto write = writes.links.rbegin(); write != writes.links.rend(); ++write) {
        if (write->owner == owner && write->field == field) return &*write;
    }
    return nullptr;
}

const Node* nextOf(const Node* node) {
    return node->next.peek();
}
const Node* prevOf(const Node* node) {
    return node->prev.peek();
}

// Whether `broken` was reported already.
bool reportedAlready(const BrokenPromise& broken) {
    const bool ofTail = broken.promise == Promise::kTailSet || broken.promise == Promise::kTailLast;
    return std::any_of(reported.begin(), reported.end(), [&](const Reported& old) {
        return old.promise == broken.promise && (ofTail || old.node.number == broken.node.number);
    });
}

// Whether a promise reported is surely still broken where it was.
bool stillBroken(const Reported& old) {
    const auto same = [](const NodeId& id) {
        return id.node != nullptr && isAlive(id.node) && id.node->entry.number == id.number;
    };
    switch (old.promise) {
        case Promise::kTailSet:
            return TAIL == nullptr;
        case Promise::kHeadPrevNull:
            return old.node.node == HEAD && same(old.node) && prevOf(HEAD) != nullptr;
        case Promise::kPrevBack:
            return same(old.node) && same(old.before) && nextOf(old.before.node) == old.node.node &&
                   prevOf(old.node.node) != old.before.node;
        case Promise::kTailLast:
            break;
    }
    return TAIL != nullptr && isAlive(TAIL) && nextOf(TAIL) != nullptr;
}

// `promise` broken at `node`'s prev, the node before it being `before`.
BrokenPromise brokenPrev(Promise promise, const Node* node, const Node* before) {
    BrokenPromise broken{promise, idOf(node), idOf(before)};
    if (const LinkWrite* write = lastWrite(node, Field::kPrev)) {
        broken.written = true;
        broken.place = placeOfWrite(write->code);
    }
    return broken;
}

// `promise` broken at TAIL, the chain ending at `last` (kTailLast) or HEAD
// pointing at it (kTailSet).
BrokenPromise brokenTail(Promise promise, const Node* last) {
    BrokenPromise broken{promise, idOf(last), {}};
    broken.written = writes.pointerWritten[1];
    broken.place = placeOfWrite(writes.pointerCode[1]);
    return broken;
}

// Whether `node`, which HEAD surely reaches, keeps the promises on its side
// towards TAIL: the node after it has it for prev, or, where none is, it is
// TAIL.
bool soundOnward(const Node* node) {
    const Node* const after = nextOf(node);
    if (after == nullptr) return node == TAIL;
    return !isAlive(after) || prevOf(after) == node;
}

// The first promise broken along the chain from HEAD, which is alive, that
// was not reported already: each node's prev the node before it, and the
// chain ending at TAIL. The walk ends at a node passed before, at a node
// deleted or at a pointer that is no node's, which other faults name;
// there, the end is not judged.
bool brokenAlongChain(BrokenPromise& broken) {
    std::unordered_set<const Node*> passed;
    const Node* before = nullptr;
    for (const Node* node = HEAD; node != nullptr; node = nextOf(node)) {
        if (!isAlive(node) || !passed.insert(node).second) return false;
        if (prevOf(node) != before) {
            broken = brokenPrev(before == nullptr ? Promise::kHeadPrevNull : Promise::kPrevBack,
                                node, before);
            if (!reportedAlready(broken)) return true;
        }
        before = node;
    }
    if (TAIL == before) return false;
    broken = brokenTail(Promise::kTailLast, before);
    return !reportedAlready(broken);
}

// Whether the list is surely sound after the operation: every node it
// touched that is alive (HEAD and TAIL, where they moved) is reached from
// HEAD with each prev the node before it, and keeps the promises towards
// TAIL. (TAIL left where it was, and untouched, is not walked back from.)
bool surelySound(const std::array<Node*, 3>& pointersAtStart) {
    std::vector<const Node*> nodes = writes.touched;
    nodes.insert(nodes.end(), {HEAD, pointersAtStart[0]});
    if (TAIL != pointersAtStart[1]) nodes.insert(nodes.end(), {TAIL, pointersAtStart[1]});
    std::unordered_set<const Node*> looked;
    for (const Node* node : nodes) {
        if (node == nullptr || !isAlive(node) || !looked.insert(node).second) continue;
        if (!surelyReached(node) || !soundOnward(node)) return false;
    }
    return true;
}

}  // namespace

void startNotingWrites() {
    writes.links.clear();
    writes.touched.clear();
    writes.reached.clear();
    writes.pointerWritten = {};
    writes.pointerCode = {};
}

void noteLinkWrite(const Node& owner, Field field, const Node* before, const void* code) {
    writes.links.push_back({&owner, field, codeOfWrite(code)});
    writes.touched.push_back(&owner);
    writes.touched.push_back(before);
}

void noteNodeTouched(const Node* node) {
    writes.touched.push_back(node);
    writes.touched.push_back(nextOf(node));
    writes.touched.push_back(prevOf(node));
}

void notePointerWrite(std::size_t pointer, const void* code) {
    writes.pointerWritten.at(pointer) = true;
    writes.pointerCode.at(pointer) = codeOfWrite(code);
}

bool brokenPromise(const std::array<Node*, 3>& pointersAtStart, BrokenPromise& broken) {
    // An empty list promises nothing of TAIL; HEAD at a node deleted, or
    // at memory that is no node, is a fault of its own.
    if (HEAD == nullptr || !isAlive(HEAD)) {
        reported.clear();
        return false;
    }
    reported.erase(std::remove_if(reported.begin(), reported.end(),
                                  [](const Reported& old) { return !stillBroken(old); }),
                   reported.end());
    // GCC's builds see no store to TAIL: it was written if it changed.
    if (TAIL != pointersAtStart[1]) writes.pointerWritten[1] = true;
    BrokenPromise found;
    if (TAIL == nullptr) {
        found = brokenTail(Promise::kTailSet, HEAD);
    } else if (prevOf(HEAD) != nullptr) {
        found = brokenPrev(Promise::kHeadPrevNull, HEAD, nullptr);
    } else if (surelySound(pointersAtStart) || !brokenAlongChain(found)) {
        return false;
    }
    if (reportedAlready(found)) return false;
    reported.push_back({found.promise, found.node, found.before});
    broken = found;
    return true;
}

bool surelyReached(const Node* node) {
    // The nodes found reached since the operation's writes began to be
    // noted: the check of lost nodes and the promises' ask of the same ones.
    if (std::find(writes.reached.begin(), writes.reached.end(), node) != writes.reached.end()) {
        return true;
    }
    const Node* const start = node;
    for (std::size_t left = aliveCount(); left > 0; --left) {
        if (node == HEAD) {
            if (writes.reached.size() < kReachedKept) writes.reached.push_back(start);
            return true;
        }
        const Node* const before = prevOf(node);
        if (!isAlive(before) || nextOf(before) != node) return false;
        node = before;
    }
    return false;
}

}  // namespace trace
