// The list seen whole, for the drawing (see snapshots.h). One snapshot
// taker serves both the nodes as they are and the model that a recording's
// events are replayed on: each is a graph of nodes with the same questions
// (alive? deleted? next, prev, number, value), so that a step's list and the
// list after the operation are drawn by the same rules.

#include "trace/snapshots.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace trace {

namespace {

// A pointer's number in the snapshots: 0 for null, kNotANode where it is no
// node's (a link never written, say).
std::uint32_t numberOf(const Node* node) {
    return idOf(node).number;
}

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

// A node in the model of the list that a recording's events are replayed
// on, to see the list after each step.
struct ModelNode {
    std::uint32_t next = 0;
    std::uint32_t prev = 0;
    bool deleted = false;  // its links are as they were when it was deleted
};
// A local pointer of the list's code in the model, as its function runs:
// which, in which frame, and where it points.
struct ModelLocal {
    const Variable* variable;
    std::uintptr_t frame;
    std::uint32_t target;
};
// The nodes and pointers when the recording started (takeModelAtStart).
std::map<std::uint32_t, ModelNode> startNodes;
std::array<std::uint32_t, 3> startPointers{};

// The nodes as they were after some step: a model, by number, that the
// recording's events are replayed on (see ModelNode), holding the nodes
// alive and those deleted and held.
struct ModelGraph {
    using Id = std::uint32_t;
    const std::map<std::uint32_t, ModelNode>& nodes;  // by number: in the order made
    const std::unordered_map<std::uint32_t, std::int32_t>& values;
    const std::array<std::uint32_t, 3>& pointers;
    const std::vector<ModelLocal>& localPointers;
    const std::size_t& nodesAlive;

    [[nodiscard]] bool alive(Id id) const {
        const auto node = nodes.find(id);
        return node != nodes.end() && !node->second.deleted;
    }
    [[nodiscard]] bool deleted(Id id) const {
        const auto node = nodes.find(id);
        return node != nodes.end() && node->second.deleted;
    }
    [[nodiscard]] Id next(Id id) const { return nodes.at(id).next; }
    [[nodiscard]] Id prev(Id id) const { return nodes.at(id).prev; }
    static std::uint32_t number(Id id) { return id; }
    [[nodiscard]] std::int32_t value(Id id) const {
        const auto value = values.find(id);
        return value != values.end() ? value->second : 0;
    }
    [[nodiscard]] Id head() const { return pointers[0]; }
    [[nodiscard]] Id tail() const { return pointers[1]; }
    [[nodiscard]] Id temp() const { return pointers[2]; }
    [[nodiscard]] std::vector<std::pair<std::string, Id>> locals() const {
        std::vector<std::pair<std::string, Id>> named;
        for (const ModelLocal& local : localPointers)
            named.emplace_back(localName(*local.variable), local.target);
        return named;
    }
    [[nodiscard]] std::size_t aliveCount() const { return nodesAlive; }
    template <typename Visit>
    void forEachAlive(Visit visit) const {
        for (const auto& node : nodes) {
            if (!node.second.deleted) visit(node.first);
        }
    }
    template <typename Visit>
    void forEachDeleted(Visit visit) const {
        for (const auto& node : nodes) {
            if (node.second.deleted) visit(node.first);
        }
    }
};

// When a snapshot is taken: between two steps of an operation, with the
// nodes made during it that nothing has pointed at yet (`fresh`) and the
// nodes that are local variables of the list's code (`locals`, the code's
// own while they last, never lost), or once an operation has ended.
struct Moment {
    bool ended = true;
    const std::unordered_set<std::uint32_t>* fresh = nullptr;
    const std::unordered_set<std::uint32_t>* locals = nullptr;
};

constexpr std::size_t kSnapshotEnd = 6;  // nodes kept at each end of a long chain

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

// The model of the list that a recording's events are replayed on.
struct Model {
    std::map<std::uint32_t, ModelNode> nodes;
    std::array<std::uint32_t, 3> pointers{};
    std::vector<ModelLocal> locals;  // in the order first written
    // The other locals written, as their functions run: a count, a flag.
    struct Value {
        const Variable* variable;
        std::uintptr_t frame;
        std::string value;
        bool changed;  // at the step being replayed
    };
    std::vector<Value> values;
    // The nodes' values, by number: at first, as they were when the
    // recording started.
    std::unordered_map<std::uint32_t, std::int32_t>& nodeValues;
    std::size_t nodesAlive = 0;
    // Nodes made during the recording that nothing has pointed at yet, and
    // those made as local variables, while they last.
    std::unordered_set<std::uint32_t> fresh;
    std::unordered_set<std::uint32_t> localNodes;

    // Applies a write of one of the other locals, before a step.
    void write(const ValueWritten& written) {
        const auto same = std::find_if(values.begin(), values.end(), [&](const Value& v) {
            return v.frame == written.frame && v.variable == written.local;
        });
        if (same != values.end()) {
            same->value = written.value;
            same->changed = true;
        } else {
            values.push_back({written.local, written.frame, written.value, true});
        }
    }

    // Applies `event` to the model, and says in `step` what it changed.
    void apply(const Event& event, StepSnapshot& step) {
        applyToNodes(event, step);
        // A local is gone once its function has returned (a step in a frame
        // above its own: see codeFrame), or, in its own function, once the
        // code has left the block it is declared in.
        const std::uintptr_t frame = event.frame;
        const std::uint32_t line = lineOf(event.place);
        const auto gone = [&](const Variable& variable, std::uintptr_t own) {
            if (own < frame) return true;
            return own == frame && line != 0 && variable.lastLine != 0 &&
                   (line < variable.firstLine || line > variable.lastLine);
        };
        locals.erase(std::remove_if(locals.begin(), locals.end(),
                                    [&](const ModelLocal& local) {
                                        return gone(*local.variable, local.frame);
                                    }),
                     locals.end());
        values.erase(
            std::remove_if(values.begin(), values.end(),
                           [&](const Value& value) { return gone(*value.variable, value.frame); }),
            values.end());
        if (event.kind == Event::Kind::kLocal) {
            const auto same =
                std::find_if(locals.begin(), locals.end(), [&](const ModelLocal& local) {
                    return local.frame == frame && local.variable == event.local;
                });
            if (same != locals.end()) {
                same->target = event.target.number;
            } else {
                locals.push_back({event.local, frame, event.target.number});
            }
            fresh.erase(event.target.number);
        }
    }

    void applyToNodes(const Event& event, StepSnapshot& step) {
        step.node = event.node.number;
        step.field = event.field;
        switch (event.kind) {
            case Event::Kind::kMade:
                nodes[event.node.number] = {};
                fresh.insert(event.node.number);
                if (event.notFromNew) localNodes.insert(event.node.number);
                ++nodesAlive;
                step.change = Change::kMade;
                break;
            case Event::Kind::kDeleted: {
                if (event.notFromNew) localNodes.erase(event.node.number);
                const auto deleted = nodes.find(event.node.number);
                if (deleted != nodes.end() && !deleted->second.deleted) {
                    deleted->second.deleted = true;
                    --nodesAlive;
                }
                step.change = Change::kDeleted;
                break;
            }
            case Event::Kind::kWritten: {
                const auto written = nodes.find(event.node.number);
                if (written != nodes.end() && !event.viaNull) {
                    (event.field == Field::kNext ? written->second.next : written->second.prev) =
                        event.target.number;
                }
                fresh.erase(event.target.number);
                step.change = Change::kWritten;
                break;
            }
            case Event::Kind::kRead:
                step.change = Change::kRead;
                break;
            case Event::Kind::kValue:
                nodeValues[event.node.number] = event.value;
                step.change = Change::kValue;
                break;
            case Event::Kind::kCompare:
                step.change = Change::kCompare;
                break;
            case Event::Kind::kNumber:
                step.change = Change::kNumber;
                step.node = 0;
                step.local = event.local->name;
                break;
            case Event::Kind::kPointers:
                for (std::size_t p = 0; p < pointers.size(); ++p) {
                    if (!event.changed[p]) continue;
                    pointers[p] = event.pointers[p].number;
                    fresh.erase(pointers[p]);
                }
                step.change = Change::kPointers;
                step.node = event.fromLink ? event.node.number : 0;
                step.fromLink = event.fromLink;
                step.pointersChanged = event.changed;
                break;
            case Event::Kind::kLocal:
                step.change = Change::kLocal;
                step.node = event.fromLink ? event.node.number : 0;
                step.fromLink = event.fromLink;
                step.local = localName(*event.local);
                break;
        }
    }
};

}  // namespace

void takeModelAtStart() {
    startNodes.clear();
    LiveGraph::forEachAlive([](const Node* node) {
        startNodes[node->entry.number] = {numberOf(node->next.peek()), numberOf(node->prev.peek())};
    });
    LiveGraph::forEachDeleted([](const Node* node) {
        startNodes[node->entry.number] = {numberOf(node->next.peek()), numberOf(node->prev.peek()),
                                          true};
    });
    startPointers = {numberOf(HEAD), numberOf(TAIL), numberOf(::temp)};
}

std::vector<StepSnapshot> replay(const std::vector<Event>& events,
                                 const std::vector<ValueWritten>& written, const Names& name) {
    std::unordered_map<std::uint32_t, std::int32_t> values;
    LiveGraph::forEachAlive(
        [&](const Node* node) { values[node->entry.number] = node->data.peek(); });
    LiveGraph::forEachDeleted(
        [&](const Node* node) { values[node->entry.number] = node->data.peek(); });
    // As they were before the operation's writes of them.
    for (std::size_t i = events.size(); i-- > 0;) {
        if (events[i].kind == Event::Kind::kValue) values[events[i].node.number] = events[i].before;
    }
    Model model{startNodes, startPointers, {}, {}, values, 0, {}, {}};
    for (const auto& node : model.nodes) model.nodesAlive += node.second.deleted ? 0 : 1;
    const ModelGraph graph{model.nodes, values, model.pointers, model.locals, model.nodesAlive};

    std::vector<StepSnapshot> snapshots;
    std::size_t nextValue = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        StepSnapshot step;
        step.index = i;
        for (auto& value : model.values) value.changed = false;
        for (; nextValue < written.size() && written[nextValue].before <= i; ++nextValue) {
            model.write(written[nextValue]);
        }
        model.apply(events[i], step);
        // What the list's code wrote after its last step is seen there: the
        // count or flag as the function left it.
        for (; i + 1 == events.size() && nextValue < written.size(); ++nextValue) {
            model.write(written[nextValue]);
        }
        for (const auto& value : model.values) {
            step.variables.push_back({value.variable->name, value.value, value.changed});
        }
        if (!isShown(i, events.size())) continue;
        const Moment moment{i + 1 == events.size(), &model.fresh, &model.localNodes};
        step.after = snapshotOf(graph, name, moment);
        snapshots.push_back(std::move(step));
    }
    return snapshots;
}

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
    return snapshotOf(LiveGraph{}, Names{}, Moment{});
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
