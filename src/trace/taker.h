// How a snapshot of the list is taken (snapshots.cpp, replay.cpp): by one
// taker for the nodes as they are and for the model that a recording's
// events are replayed on. Each is a graph of nodes with the same questions
// (alive? deleted? next, prev, number, value), so that a step's list and
// the list after the operation are drawn by the same rules. Internal to the
// recorder.
#ifndef ANTRIAN_TRACE_TAKER_H
#define ANTRIAN_TRACE_TAKER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "trace/nodes.h"
#include "trace/steps.h"
#include "trace/trace.h"

namespace trace::taker {

// A pointer's number in the snapshots: 0 for null, kNotANode where it is no
// node's (a link never written, say).
inline std::uint32_t numberOf(const Node* node) {
    return idOf(node).number;
}

// When a snapshot is taken: between two steps of an operation, with the
// nodes made during it that nothing has pointed at yet (`fresh`) and the
// nodes that are local variables of the list's code (`locals`, the code's
// own while they last, never lost), or once an operation has ended.
struct Moment {
    bool ended = true;
    const std::unordered_set<std::uint32_t>* fresh = nullptr;
    const std::unordered_set<std::uint32_t>* locals = nullptr;
};

inline constexpr std::size_t kSnapshotEnd = 6;  // nodes kept at each end of a long chain

template <typename Graph>
class SnapshotTaker {
public:
    using Id = typename Graph::Id;

    SnapshotTaker(const Graph& graph, const Names& name, const Moment& moment)
        : graph_(graph),
          name_(name),
          moment_(moment),
          pointed_{graph.head(), graph.tail(), graph.temp()},
          locals_(graph.locals()),
          deletedDrawn_(highestNumber() + 1),
          inChain_(highestNumber() + 1) {}

    Snapshot take() {
        findDeletedDrawn();
        walkChain();
        takeOthers();
        takePointersAndNames();
        return std::move(shot_);
    }

private:
    [[nodiscard]] std::uint32_t num(Id id) const { return graph_.number(id); }

    // A node alive or deleted and held, whose memory can be read.
    [[nodiscard]] bool known(Id id) const { return graph_.alive(id) || graph_.deleted(id); }

    // A node in play: alive, or deleted but still pointed at.
    [[nodiscard]] bool drawn(Id id) const {
        return graph_.alive(id) || (graph_.deleted(id) && deletedDrawn_[num(id)] != 0);
    }

    [[nodiscard]] NodeSnapshot nodeSnapshot(Id id, long step) const {
        const std::uint32_t number = num(id);
        const std::int32_t value = graph_.value(id);
        NodeSnapshot node{
            number, value, name_(number, value), num(graph_.next(id)), num(graph_.prev(id)), step};
        node.deleted = graph_.deleted(id);
        node.numbered = name_.numbered(value);
        return node;
    }

    // The deleted nodes still pointed at: by a pointer or a link of a node
    // alive. (A link of another deleted node is gone with it.)
    void findDeletedDrawn() {
        bool anyDeleted = false;
        graph_.forEachDeleted([&](Id /*id*/) { anyDeleted = true; });
        if (!anyDeleted) return;
        const auto note = [&](Id id) {
            if (graph_.deleted(id)) deletedDrawn_[num(id)] = 1;
        };
        for (const Id id : pointed_) note(id);
        for (const auto& local : locals_) note(local.second);
        graph_.forEachAlive([&](Id id) {
            note(graph_.next(id));
            note(graph_.prev(id));
        });
    }

    // The chain from HEAD, its first and last nodes kept.
    void walkChain() {
        std::vector<std::pair<Id, std::uint32_t>> lastOnes;  // a node, and the number before it
        std::size_t count = 0;
        std::uint32_t before = 0;
        Id walked = graph_.head();
        for (; drawn(walked) && inChain_[num(walked)] == 0; walked = graph_.next(walked)) {
            const Id id = walked;
            inChain_[num(id)] = 1;
            if (graph_.alive(id)) ++aliveInChain_;
            if (graph_.alive(id) && reachedAlive_ == count) ++reachedAlive_;
            if (count < kSnapshotEnd) {
                kept_.emplace_back(id, before);
            } else {
                if (lastOnes.size() == kSnapshotEnd) lastOnes.erase(lastOnes.begin());
                lastOnes.emplace_back(id, before);
            }
            before = num(id);
            ++count;
        }
        if (drawn(walked) && before != 0) {  // back at a node passed before
            shot_.circleFrom = before;
            shot_.circleTo = num(walked);
        }
        shot_.chainLeftOut = count - kept_.size() - lastOnes.size();
        kept_.insert(kept_.end(), lastOnes.begin(), lastOnes.end());
        std::size_t position = 0;  // in the chain
        for (const auto& [id, previous] : kept_) {
            if (position == kSnapshotEnd) position += shot_.chainLeftOut;
            const bool reached = position < reachedAlive_;
            NodeSnapshot node = nodeSnapshot(id, reached ? static_cast<long>(position) : -1);
            node.lost = moment_.ended && graph_.alive(id) && !reached;
            node.prevMismatch = graph_.alive(id) && node.prev != previous && !beingLinkedIn(id);
            shot_.chain.push_back(std::move(node));
            ++position;
        }
    }

    // Whether, during an operation, the prev of `id` in the chain points at
    // a node being linked in before it: one outside the chain whose next is
    // `id`.
    [[nodiscard]] bool beingLinkedIn(Id id) const {
        const Id linking = graph_.prev(id);
        return !moment_.ended && drawn(linking) && inChain_[num(linking)] == 0 &&
               num(graph_.next(linking)) == num(id);
    }

    // Whether the node numbered `number` is, at this moment, one that nothing
    // needs to reach: made and not pointed at yet, or a local variable.
    [[nodiscard]] bool neverLost(std::uint32_t number) const {
        const auto in = [&](const std::unordered_set<std::uint32_t>* set) {
            return set != nullptr && set->count(number) == 1;
        };
        return in(moment_.fresh) || in(moment_.locals);
    }

    // The nodes in play outside the chain, those not lost first.
    void takeOthers() {
        std::size_t deletedDrawn = 0;
        std::size_t deletedInChain = 0;
        graph_.forEachDeleted([&](Id id) {
            if (deletedDrawn_[num(id)] == 0) return;
            ++deletedDrawn;
            if (inChain_[num(id)] != 0) ++deletedInChain;
        });
        if (aliveInChain_ < graph_.aliveCount()) {
            graph_.forEachAlive([&](Id id) {
                if (inChain_[num(id)] == 0) outside_.push_back(id);
            });
        }
        if (deletedInChain < deletedDrawn) {
            graph_.forEachDeleted([&](Id id) {
                if (deletedDrawn_[num(id)] != 0 && inChain_[num(id)] == 0) outside_.push_back(id);
            });
        }
        if (outside_.empty()) return;

        const std::vector<char> reached = reachedOutside();
        std::vector<NodeSnapshot> notLost;
        std::vector<NodeSnapshot> lost;
        for (std::size_t i = 0; i < outside_.size(); ++i) {
            const Id id = outside_[i];
            NodeSnapshot node = nodeSnapshot(id, -1);
            if (graph_.alive(id)) {
                node.lost = moment_.ended || (reached[i] == 0 && !neverLost(node.number));
                const Id previous = graph_.prev(id);
                node.prevMismatch = moment_.ended && node.prev != 0 &&
                                    (!drawn(previous) || num(graph_.next(previous)) != node.number);
            }
            (node.lost ? lost : notLost).push_back(std::move(node));
        }
        notLost.insert(notLost.end(), lost.begin(), lost.end());
        const std::size_t shown = std::min(notLost.size(), kSnapshotEnd);
        shot_.others.assign(notLost.begin(), notLost.begin() + static_cast<std::ptrdiff_t>(shown));
        shot_.othersLeftOut = notLost.size() - shown;
    }

    // Which nodes outside the chain something reaches: a pointer, or a link
    // of a node in the chain or of one that something reaches.
    [[nodiscard]] std::vector<char> reachedOutside() const {
        std::unordered_map<std::uint32_t, std::size_t> place;
        for (std::size_t i = 0; i < outside_.size(); ++i) place[num(outside_[i])] = i;
        std::vector<char> reached(outside_.size());
        std::vector<std::vector<std::size_t>> linksFrom(outside_.size());
        std::vector<std::size_t> toFollow;
        const auto reach = [&](std::size_t i) {
            if (reached[i] == 0) {
                reached[i] = 1;
                toFollow.push_back(i);
            }
        };
        for (const Id id : pointed_) {
            const auto at = place.find(num(id));
            if (at != place.end()) reach(at->second);
        }
        for (const auto& local : locals_) {
            const auto at = place.find(num(local.second));
            if (at != place.end()) reach(at->second);
        }
        const auto linksOf = [&](Id id) {
            const auto from = place.find(num(id));
            for (const Id target : {graph_.next(id), graph_.prev(id)}) {
                const auto at = place.find(num(target));
                if (at == place.end()) continue;
                if (from == place.end()) {
                    reach(at->second);
                } else {
                    linksFrom[from->second].push_back(at->second);
                }
            }
        };
        graph_.forEachAlive(linksOf);
        graph_.forEachDeleted([&](Id id) {
            if (deletedDrawn_[num(id)] != 0) linksOf(id);
        });
        while (!toFollow.empty()) {
            const std::size_t i = toFollow.back();
            toFollow.pop_back();
            for (const std::size_t target : linksFrom[i]) reach(target);
        }
        return reached;
    }

    // Where the pointers point, and the names of what is pointed at but not
    // drawn.
    void takePointersAndNames() {
        std::unordered_set<std::uint32_t> shown;
        for (const auto* nodes : {&shot_.chain, &shot_.others}) {
            for (const NodeSnapshot& node : *nodes) shown.insert(node.number);
        }
        std::map<std::uint32_t, std::string> undrawn;
        const auto noteUndrawn = [&](Id id) {
            if (known(id) && shown.count(num(id)) == 0) {
                undrawn[num(id)] = name_(num(id), graph_.value(id));
            }
        };
        const auto pointerAt = [&](Id id) -> PointerSnapshot {
            if (num(id) == 0) return {};
            if (!known(id)) return {kNotANode, 0, "?"};
            noteUndrawn(id);
            return {num(id), graph_.value(id), name_(num(id), graph_.value(id))};
        };
        for (std::size_t p = 0; p < pointed_.size(); ++p)
            shot_.pointers[p] = pointerAt(pointed_[p]);
        for (const auto& [name, id] : locals_) shot_.locals.emplace_back(name, pointerAt(id));
        const auto noteLinks = [&](Id id) {
            if (!graph_.alive(id) || shown.count(num(id)) == 0) return;
            noteUndrawn(graph_.next(id));
            noteUndrawn(graph_.prev(id));
        };
        for (const auto& keptNode : kept_) noteLinks(keptNode.first);
        for (const Id id : outside_) noteLinks(id);
        shot_.undrawn.assign(undrawn.begin(), undrawn.end());
    }

    const Graph& graph_;
    const Names& name_;
    const Moment& moment_;
    const std::array<Id, 3> pointed_;                 // HEAD, TAIL, temp
    std::vector<std::pair<std::string, Id>> locals_;  // the list's locals, by name
    std::vector<char> deletedDrawn_;                  // by number
    std::vector<char> inChain_;                       // by number
    std::vector<std::pair<Id, std::uint32_t>>
        kept_;  // of the chain: a node, and the number before it
    std::size_t aliveInChain_ = 0;
    std::size_t reachedAlive_ = 0;  // from HEAD, before any deleted node
    std::vector<Id> outside_;       // in play, outside the chain
    Snapshot shot_;
};

template <typename Graph>
Snapshot snapshotOf(const Graph& graph, const Names& name, const Moment& moment) {
    return SnapshotTaker<Graph>(graph, name, moment).take();
}

}  // namespace trace::taker

#endif  // ANTRIAN_TRACE_TAKER_H
