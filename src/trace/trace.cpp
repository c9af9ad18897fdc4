// The recorder, and the traced Node's making and deletion. Steps are kept as
// events naming nodes by address and number, and put into words only when
// the operation ends: a node's value may be set after it is made (`new
// Node` and then `temp->data = v`), and whether its name needs its number
// depends on every node alive.

#include "trace/trace.h"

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

bool recording = false;

namespace {

// A node as a step names it: its address and its number (0 for null).
struct NodeId {
    const Node* node = nullptr;
    std::uint32_t number = 0;
};

struct Event {
    enum class Kind { kMade, kDeleted, kWritten, kRead, kPointers };
    Kind kind;
    NodeId node;                       // the node made, deleted, or whose link is written or read
    Field field{};                     // kWritten, kRead: which link
    NodeId target;                     // kWritten, kRead: where the link points
    std::array<bool, 3> changed{};     // kPointers: HEAD, TAIL, temp
    std::array<NodeId, 3> pointers{};  // kPointers: where each now points
};

// Every node alive, in the order made, through their entries.
Node* firstMade = nullptr;
Node* lastMade = nullptr;
std::uint32_t nodesMade = 0;
std::size_t alive = 0;

template <typename Visit>
void forEachAlive(Visit visit) {
    for (const Node* node = firstMade; node != nullptr; node = node->entry.madeAfter) visit(node);
}

// A node in the model of the list that a recording's events are replayed
// on, to see the list after each step.
struct ModelNode {
    std::uint32_t next = 0;
    std::uint32_t prev = 0;
    bool deleted = false;  // during the recording; its links are as they were
};

// The recording under way.
std::vector<Event> events;
std::array<const Node*, 3> pointersSeen{};  // HEAD, TAIL, temp at the last step
// Nodes deleted during the recording: the id each had, by address (a
// pointer left at a deleted node still names it), and the value each held.
// (Ordered maps: GCC 12 warns wrongly about an unordered one filled in a
// destructor, in the sanitizers' build.)
std::map<const Node*, NodeId> deletedAt;
std::map<std::uint32_t, std::int32_t> deletedValues;
// With snapshots: the nodes and pointers when the recording started.
bool snapshotsWanted = false;
std::map<std::uint32_t, ModelNode> startNodes;
std::array<std::uint32_t, 3> startPointers{};

std::array<const Node*, 3> pointersNow() {
    return {HEAD, TAIL, temp};
}

NodeId idOf(const Node* node) {
    if (node == nullptr) return {};
    const auto deleted = deletedAt.find(node);
    if (deleted != deletedAt.end()) return deleted->second;
    return {node, node->entry.number};
}

// Records the changes of HEAD, TAIL and temp since the last step, if any, as
// one step: the code between two steps may change several of them, in an
// order that cannot be seen.
void notePointers() {
    const std::array<const Node*, 3> now = pointersNow();
    if (now == pointersSeen) return;
    Event event{Event::Kind::kPointers, {}, {}, {}, {}, {}};
    for (std::size_t i = 0; i < now.size(); ++i) {
        event.changed[i] = now[i] != pointersSeen[i];
        event.pointers[i] = idOf(now[i]);
    }
    pointersSeen = now;
    events.push_back(event);
}

void note(Event::Kind kind, const Node& node, Field field = {}, const Node* target = nullptr) {
    notePointers();
    events.push_back(Event{kind, idOf(&node), field, idOf(target), {}, {}});
}

// The value of each node named by the recording's events.
std::int32_t valueOf(const NodeId& id) {
    const auto deleted = deletedValues.find(id.number);
    return deleted != deletedValues.end() ? deleted->second : id.node->data;
}

// Names nodes: "[V]", or "[V#n]" where another node in play (alive, or
// deleted during the recording) holds the same value.
class Names {
public:
    Names() {
        forEachAlive([&](const Node* node) { ++holding_[node->data]; });
        for (const auto& deleted : deletedValues) ++holding_[deleted.second];
    }

    std::string operator()(std::uint32_t number, std::int32_t value) const {
        std::string name = "[" + std::to_string(value);
        const auto holders = holding_.find(value);
        if (holders != holding_.end() && holders->second > 1) name += "#" + std::to_string(number);
        return name + "]";
    }

    std::string operator()(const NodeId& id) const {
        return id.node == nullptr ? "/" : (*this)(id.number, valueOf(id));
    }

private:
    std::unordered_map<std::int32_t, std::size_t> holding_;
};

const char* fieldName(Field field) {
    return field == Field::kNext ? ".next" : ".prev";
}

std::string describe(const Event& event, const Names& name) {
    switch (event.kind) {
        case Event::Kind::kMade:
            return "node baru " + name(event.node);
        case Event::Kind::kDeleted:
            return "hapus node " + name(event.node);
        case Event::Kind::kWritten:
            return name(event.node) + fieldName(event.field) + " = " + name(event.target);
        case Event::Kind::kRead:
            return "baca " + name(event.node) + fieldName(event.field) + " -> " +
                   name(event.target);
        case Event::Kind::kPointers:
            break;
    }
    static const std::array<const char*, 3> kPointerNames = {"HEAD", "TAIL", "temp"};
    std::string text;
    for (std::size_t i = 0; i < kPointerNames.size(); ++i) {
        if (!event.changed[i]) continue;
        if (!text.empty()) text += ", ";
        text += std::string(kPointerNames[i]) + " = " + name(event.pointers[i]);
    }
    return text;
}

// The nodes as they are: the real ones. No node deleted is known here: its
// memory is gone.
struct LiveGraph {
    using Id = const Node*;
    static bool alive(Id id) { return id != nullptr; }
    static bool deleted(Id /*id*/) { return false; }
    static Id next(Id id) { return id->next.peek(); }
    static Id prev(Id id) { return id->prev.peek(); }
    static std::uint32_t number(Id id) { return id == nullptr ? 0 : id->entry.number; }
    static std::int32_t value(Id id) { return id->data; }
    static Id head() { return HEAD; }
    static Id tail() { return TAIL; }
    static Id temp() { return ::temp; }
    static std::size_t aliveCount() { return trace::alive; }
    template <typename Visit>
    static void forEachAlive(Visit visit) {
        trace::forEachAlive(visit);
    }
    template <typename Visit>
    static void forEachDeleted(Visit /*visit*/) {}
};

// The nodes as they were after some step: a model, by number, that the
// recording's events are replayed on (see ModelNode), holding the nodes
// alive and those deleted during the recording.
struct ModelGraph {
    using Id = std::uint32_t;
    const std::map<std::uint32_t, ModelNode>& nodes;  // by number: in the order made
    const std::unordered_map<std::uint32_t, std::int32_t>& values;
    const std::array<std::uint32_t, 3>& pointers;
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
// nodes made during it that nothing has pointed at yet (`fresh`), or once
// an operation has ended.
struct Moment {
    bool ended = true;
    const std::unordered_set<std::uint32_t>* fresh = nullptr;
};

constexpr std::size_t kSnapshotEnd = 6;  // nodes kept at each end of a long chain

// Takes a snapshot of `graph`: its nodes bounded as the drawing is, with
// what the drawing must say of each (see Snapshot). Every walk follows links
// only to nodes it knows and visits each node once, so a ring of links, or a
// link to a node it does not know, cannot lead it astray.
template <typename Graph>
class SnapshotTaker {
public:
    using Id = typename Graph::Id;

    SnapshotTaker(const Graph& graph, const Names& name, const Moment& moment)
        : graph_(graph),
          name_(name),
          moment_(moment),
          pointed_{graph.head(), graph.tail(), graph.temp()},
          deletedDrawn_(nodesMade + 1),
          inChain_(nodesMade + 1) {}

    Snapshot take() {
        findDeletedDrawn();
        walkChain();
        takeOthers();
        takePointersAndNames();
        return std::move(shot_);
    }

private:
    [[nodiscard]] std::uint32_t num(Id id) const { return graph_.number(id); }

    // A node in play: alive, or deleted during the operation but still
    // pointed at.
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
    // alive, or by a link of another such node.
    void findDeletedDrawn() {
        bool anyDeleted = false;
        graph_.forEachDeleted([&](Id /*id*/) { anyDeleted = true; });
        if (!anyDeleted) return;
        std::vector<Id> toFollow;
        const auto note = [&](Id id) {
            if (graph_.deleted(id) && deletedDrawn_[num(id)] == 0) {
                deletedDrawn_[num(id)] = 1;
                toFollow.push_back(id);
            }
        };
        for (const Id id : pointed_) note(id);
        graph_.forEachAlive([&](Id id) {
            note(graph_.next(id));
            note(graph_.prev(id));
        });
        while (!toFollow.empty()) {
            const Id id = toFollow.back();
            toFollow.pop_back();
            note(graph_.next(id));
            note(graph_.prev(id));
        }
    }

    // The chain from HEAD, its first and last nodes kept.
    void walkChain() {
        std::vector<std::pair<Id, std::uint32_t>> lastOnes;  // a node, and the number before it
        std::size_t count = 0;
        std::uint32_t before = 0;
        for (Id id = graph_.head(); drawn(id) && inChain_[num(id)] == 0; id = graph_.next(id)) {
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
                const bool fresh =
                    moment_.fresh != nullptr && moment_.fresh->count(node.number) == 1;
                node.lost = moment_.ended || (reached[i] == 0 && !fresh);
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
            if (num(id) != 0 && shown.count(num(id)) == 0) {
                undrawn[num(id)] = name_(num(id), graph_.value(id));
            }
        };
        for (std::size_t p = 0; p < pointed_.size(); ++p) {
            const Id id = pointed_[p];
            if (num(id) == 0) continue;
            shot_.pointers[p] = {num(id), graph_.value(id), name_(num(id), graph_.value(id))};
            noteUndrawn(id);
        }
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
    const std::array<Id, 3> pointed_;  // HEAD, TAIL, temp
    std::vector<char> deletedDrawn_;   // by number
    std::vector<char> inChain_;        // by number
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

// The nodes alive that HEAD does not reach along `next`, in the order made.
// The walk follows only links to nodes alive, and visits each node once, so
// a link to a deleted node or a ring of links cannot lead it astray.
std::vector<NodeId> lostNodes() {
    std::unordered_set<const Node*> unreached;
    forEachAlive([&](const Node* node) { unreached.insert(node); });
    for (const Node* node = HEAD; node != nullptr && unreached.erase(node) == 1;
         node = node->next.peek()) {
    }
    std::vector<NodeId> lost;
    forEachAlive([&](const Node* node) {
        if (unreached.count(node) == 1) lost.push_back({node, node->entry.number});
    });
    return lost;
}

}  // namespace

void linkWritten(const Node& owner, Field field, const Node* target) {
    note(Event::Kind::kWritten, owner, field, target);
}

void linkRead(const Node& owner, Field field, const Node* target) {
    note(Event::Kind::kRead, owner, field, target);
}

Recording::Recording(bool snapshots) {
    events.clear();
    deletedAt.clear();
    deletedValues.clear();
    pointersSeen = pointersNow();
    snapshotsWanted = snapshots;
    startNodes.clear();
    if (snapshots) {
        LiveGraph::forEachAlive([](const Node* node) {
            startNodes[node->entry.number] = {LiveGraph::number(node->next.peek()),
                                              LiveGraph::number(node->prev.peek())};
        });
        startPointers = {LiveGraph::number(HEAD), LiveGraph::number(TAIL),
                         LiveGraph::number(::temp)};
    }
    recording = true;
}

Recording::~Recording() {
    recording = false;
}

namespace {

// The list after each shown step: the events replayed, one by one, on the
// nodes as they were when the recording started.
std::vector<StepSnapshot> replay(const Names& name) {
    std::unordered_map<std::uint32_t, std::int32_t> values(deletedValues.begin(),
                                                           deletedValues.end());
    LiveGraph::forEachAlive([&](const Node* node) { values[node->entry.number] = node->data; });
    std::map<std::uint32_t, ModelNode> nodes = startNodes;
    std::array<std::uint32_t, 3> pointers = startPointers;
    std::size_t nodesAlive = nodes.size();
    const ModelGraph graph{nodes, values, pointers, nodesAlive};
    // Nodes made during the recording that nothing has pointed at yet.
    std::unordered_set<std::uint32_t> fresh;

    std::vector<StepSnapshot> snapshots;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        StepSnapshot step;
        step.index = i;
        step.node = event.node.number;
        step.field = event.field;
        switch (event.kind) {
            case Event::Kind::kMade:
                nodes[event.node.number] = {};
                fresh.insert(event.node.number);
                ++nodesAlive;
                step.change = Change::kMade;
                break;
            case Event::Kind::kDeleted: {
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
                if (written != nodes.end()) {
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
            case Event::Kind::kPointers:
                for (std::size_t p = 0; p < pointers.size(); ++p) {
                    if (!event.changed[p]) continue;
                    pointers[p] = event.pointers[p].number;
                    fresh.erase(pointers[p]);
                }
                step.change = Change::kPointers;
                step.node = 0;
                step.pointersChanged = event.changed;
                break;
        }
        if (!isShown(i, events.size())) continue;
        const Moment moment{i + 1 == events.size(), &fresh};
        step.after = snapshotOf(graph, name, moment);
        snapshots.push_back(std::move(step));
    }
    return snapshots;
}

}  // namespace

Trace Recording::finish() {  // NOLINT(readability-convert-member-functions-to-static)
    notePointers();
    recording = false;
    const Names name;
    Trace trace;
    trace.steps.reserve(events.size());
    for (const Event& event : events) trace.steps.push_back(describe(event, name));
    for (const NodeId& lost : lostNodes()) trace.lostNodes.push_back(name(lost));
    if (snapshotsWanted) trace.snapshots = replay(name);
    deletedAt.clear();
    deletedValues.clear();
    return trace;
}

Snapshot snapshot() {
    return snapshotOf(LiveGraph{}, Names{}, Moment{});
}

}  // namespace trace

Node::Node(std::int32_t value, Node* nextNode, Node* prevNode)
    : data(value), next(nullptr), prev(nullptr) {
    // Numbers count from the last time the list was empty, so that the same
    // commands on an empty list give the same trace whatever went before.
    if (trace::alive == 0 && !trace::recording) trace::nodesMade = 0;
    entry.number = ++trace::nodesMade;
    entry.madeBefore = trace::lastMade;
    (trace::lastMade != nullptr ? trace::lastMade->entry.madeAfter : trace::firstMade) = this;
    trace::lastMade = this;
    ++trace::alive;

    if (trace::recording) {
        trace::deletedAt.erase(this);  // a node deleted here before is another node
        trace::note(trace::Event::Kind::kMade, *this);
    }
    // Links given when the node is made are written after it is made.
    if (nextNode != nullptr) next = nextNode;
    if (prevNode != nullptr) prev = prevNode;
}

Node::~Node() {
    if (trace::recording) {
        trace::note(trace::Event::Kind::kDeleted, *this);
        trace::deletedAt.insert_or_assign(this, trace::NodeId{this, entry.number});
        trace::deletedValues.insert_or_assign(entry.number, data);
    }
    (entry.madeBefore != nullptr ? entry.madeBefore->entry.madeAfter : trace::firstMade) =
        entry.madeAfter;
    (entry.madeAfter != nullptr ? entry.madeAfter->entry.madeBefore : trace::lastMade) =
        entry.madeBefore;
    --trace::alive;
}
