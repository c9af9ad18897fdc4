// The nodes in play and their memory (see nodes.h). The nodes alive are kept
// twice: as a list in the order made, through their entries, so that they
// are named and drawn in that order, and as a set, so that any pointer can
// be told to be a node's or not. A node deleted during an operation is held:
// its memory stays as the destructor left it, marked deleted, so that the
// list's code can go on using it, and the recorder can name that use, until
// nothing points at it any more.

#include "trace/nodes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten/stack.h>
#elif defined(__wasi__)
// The stack's bounds, which the WebAssembly linker defines.
extern "C" char __stack_low[];   // NOLINT: the linker's names
extern "C" char __stack_high[];  // NOLINT
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace trace {

namespace {

// The nodes alive, in the order made, and as a set by address.
Node* firstMade = nullptr;
Node* lastMade = nullptr;
std::uint32_t nodesMade = 0;
std::unordered_set<const Node*> aliveNodes;

// The nodes held, as a set; heldNodes keeps their order.
std::unordered_set<const Node*> heldSet;

// The nodes not made with new that went away during the operation.
struct GoneNode {
    std::uint32_t number = 0;
    std::int32_t value = 0;
};
std::vector<GoneNode> goneNodes;

// The nodes held that something still points at: HEAD, TAIL, temp, a link
// of a node alive, or a link of another such node.
std::unordered_set<const Node*> heldAndPointedAt() {
    std::unordered_set<const Node*> pointedAt;
    if (heldNodes.empty()) return pointedAt;
    std::vector<const Node*> toFollow;
    const auto note = [&](const Node* node) {
        if (isHeld(node) && pointedAt.insert(node).second) toFollow.push_back(node);
    };
    for (const Node* node : pointersNow()) note(node);
    forEachAlive([&](const Node* node) {
        note(node->next.peek());
        note(node->prev.peek());
    });
    while (!toFollow.empty()) {
        const Node* const node = toFollow.back();
        toFollow.pop_back();
        note(node->next.peek());
        note(node->prev.peek());
    }
    return pointedAt;
}

// Gives back the memory of the nodes held, but for `kept`.
void release(const std::unordered_set<const Node*>& kept) {
    std::vector<Node*> stillHeld;
    for (Node* node : heldNodes) {
        if (kept.count(node) == 1) {
            stillHeld.push_back(node);
        } else {
            heldSet.erase(node);
            ::operator delete(node);
        }
    }
    heldNodes.swap(stillHeld);
}

}  // namespace

std::vector<Node*> heldNodes;

void enter(Node* node) {
    if (aliveNodes.empty() && heldNodes.empty()) nodesMade = 0;
    aliveNodes.insert(node);  // first: if it throws, nothing else has changed
    Entry& entry = node->entry;
    entry.number = ++nodesMade;
    entry.state = kStateAlive;
    entry.madeBefore = lastMade;
    entry.madeAfter = nullptr;
    (lastMade != nullptr ? lastMade->entry.madeAfter : firstMade) = node;
    lastMade = node;
}

void leave(Node* node) {
    const Entry& entry = node->entry;
    (entry.madeBefore != nullptr ? entry.madeBefore->entry.madeAfter : firstMade) = entry.madeAfter;
    (entry.madeAfter != nullptr ? entry.madeAfter->entry.madeBefore : lastMade) = entry.madeBefore;
    aliveNodes.erase(node);
}

bool isAlive(const Node* node) {
    return aliveNodes.count(node) == 1;
}

std::size_t aliveCount() {
    return aliveNodes.size();
}

const std::unordered_set<const Node*>& aliveSet() {
    return aliveNodes;
}

const Node* firstAlive() {
    return firstMade;
}

std::uint32_t highestNumber() {
    return nodesMade;
}

bool hold(Node* node) {
    try {
        heldSet.insert(node);
        heldNodes.push_back(node);
    } catch (const std::bad_alloc&) {
        heldSet.erase(node);
        return false;
    }
    // The destructor has run: the entry's memory is the block's now.
    const std::uint32_t deleted = kStateDeleted;
    std::memcpy(reinterpret_cast<char*>(node) + offsetof(Node, entry) + offsetof(Entry, state),
                &deleted, sizeof deleted);
    return true;
}

bool isHeld(const Node* node) {
    return heldSet.count(node) == 1;
}

void releaseUnreachedNodes() {
    release(heldAndPointedAt());
}

void releaseDeletedNodes() {
    release({});
}

void keepGone(const Node* node) {
    goneNodes.push_back({node->entry.number, node->data.peek()});
}

bool goneValue(std::uint32_t number, std::int32_t& value) {
    for (const GoneNode& gone : goneNodes) {
        if (gone.number == number) {
            value = gone.value;
            return true;
        }
    }
    return false;
}

void forgetGone() {
    goneNodes.clear();
}

bool onStack(const void* memory) {
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
#if defined(__EMSCRIPTEN__)
    return address >= emscripten_stack_get_end() && address < emscripten_stack_get_base();
#elif defined(__wasi__)
    return address >= reinterpret_cast<std::uintptr_t>(__stack_low) &&
           address < reinterpret_cast<std::uintptr_t>(__stack_high);
#elif defined(_WIN32)
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return address >= low && address < high;
#else
    // A stack is at most a few mebibytes, and other memory lies far from it.
    constexpr std::uintptr_t kStackSize = std::uintptr_t{8} << 20;
    const char here = 0;
    const auto now = reinterpret_cast<std::uintptr_t>(&here);
    return (address > now ? address - now : now - address) < kStackSize;
#endif
}

NodeId idOf(const Node* node) {
    if (node == nullptr) return {};
    if (isAlive(node) || isHeld(node)) return {node, node->entry.number};
    return {node, kNotANode};
}

}  // namespace trace
