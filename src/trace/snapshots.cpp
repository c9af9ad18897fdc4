// The list seen whole, for the drawing (see snapshots.h): the nodes as they
// are, taken by the taker of taker.h, the nodes lost, and a walk from HEAD.
// (The lists after each step of a recording are replay.cpp's.)

#include "trace/snapshots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "trace/taker.h"

namespace trace {

namespace {

using taker::numberOf;

// The nodes as they are: the real ones, alive or deleted and held.
struct LiveGraph {
    using Id = const Node*;
    static bool alive(Id id) { return id != nullptr && isAlive(id); }
    static bool deleted(Id id) { return id != nullptr && isHeld(id); }
    static Id next(Id id) { return id->next.peek(); }
    static Id prev(Id id) { return id->prev.peek(); }
    static std::uint32_t number(Id id) { return numberOf(id); }
    static std::int32_t value(Id id) { return id->data.peek(); }
    static Id head() { return HEAD; }
    static Id tail() { return TAIL; }
    static Id temp() { return ::temp; }
    // The list's locals are seen only in a recording's steps.
    static std::vector<std::pair<std::string, Id>> locals() { return {}; }
    static std::size_t aliveCount() { return trace::aliveCount(); }
    template <typename Visit>
    static void forEachAlive(Visit visit) {
        trace::forEachAlive(visit);
    }
    template <typename Visit>
    static void forEachDeleted(Visit visit) {
        forEachHeld(visit);
    }
};
}  // namespace

// The nodes alive that HEAD does not reach along `next`, in the order made.
// The walk follows only links to nodes alive, and visits each node once, so
// a link to a node deleted or a ring of links cannot lead it astray.
std::vector<NodeId> lostNodes() {
    std::unordered_set<const Node*> unreached(aliveSet());
    for (const Node* node = HEAD; node != nullptr && unreached.erase(node) == 1;
         node = node->next.peek()) {
    }
    std::vector<NodeId> lost;
    forEachAlive([&](const Node* node) {
        if (unreached.count(node) == 1) lost.push_back({node, node->entry.number});
    });
    return lost;
}

Snapshot snapshot() {
    return taker::snapshotOf(LiveGraph{}, Names{}, taker::Moment{});
}

Chain walkFromHead(std::size_t limit) {
    Chain chain;
    constexpr std::size_t kShortWalk = 64;
    std::vector<const Node*> passed;  // in order: a node's place is its steps from HEAD
    std::unordered_set<const Node*> passedSet;
    passed.reserve(std::min(limit, kShortWalk) + 2);
    // A short walk looks back along the vector; a long one keeps a set.
    const auto passedBefore = [&](const Node* node) {
        return passed.size() <= kShortWalk
                   ? std::find(passed.begin(), passed.end(), node) != passed.end()
                   : passedSet.count(node) == 1;
    };
    const auto pass = [&](const Node* node) {
        passed.push_back(node);
        if (passed.size() <= kShortWalk) return;
        if (passedSet.empty()) passedSet.insert(passed.begin(), passed.end());
        passedSet.insert(node);
    };
    // Naming walks every node: only for where the walk went wrong.
    const auto name = [](const Node* node) { return Names()(idOf(node)); };
    for (const Node* node = HEAD;; node = node->next.peek()) {
        if (node == nullptr) {
            chain.endsAtNull = true;
            break;
        }
        if (!isAlive(node)) {
            chain.deleted = isHeld(node);
            chain.notANode = !chain.deleted;
            if (chain.deleted) chain.at = name(node);
            if (chain.notANode) chain.at = node == unwrittenLink() ? "? (belum diisi)" : "?";
            break;
        }
        if (passedBefore(node)) {
            chain.circle = true;
            chain.circleTo = static_cast<std::size_t>(
                std::find(passed.begin(), passed.end(), node) - passed.begin());
            chain.at = name(node);
            break;
        }
        if (chain.nodes > limit) break;
        pass(node);
        ++chain.nodes;
    }
    return chain;
}

}  // namespace trace
