// The recorder, and the traced Node's making and deletion. Steps are kept as
// events naming nodes by address and number, and put into words only when
// the operation ends: a node's value may be set after it is made (`new
// Node` and then `temp->data = v`), and whether its name needs its number
// depends on every node alive.

#include "trace/trace.h"

#include <array>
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

// The nodes as they are: the real ones.
struct LiveGraph {
    using Id = const Node*;
    static bool exists(Id id) { return id != nullptr; }
    static Id next(Id id) { return id->next.peek(); }
    static Id prev(Id id) { return id->prev.peek(); }
    static std::uint32_t number(Id id) { return id == nullptr ? 0 : id->entry.number; }
    static std::int32_t value(Id id) { return id->data; }
    static std::int32_t pointedValue(Id id) { return id->data; }
    static Id head() { return HEAD; }
    static Id tail() { return TAIL; }
    static Id temp() { return ::temp; }
    static std::size_t alive() { return trace::alive; }
    template <typename Visit>
    static void forEachAlive(Visit visit) {
        trace::forEachAlive(visit);
    }
};

// The nodes as they were after some step: a model, by number, that the
// recording's events are replayed on (see ModelNode).
struct ModelGraph {
    using Id = std::uint32_t;
    const std::map<std::uint32_t, ModelNode>& nodes;  // alive, by number: in the order made
    const std::unordered_map<std::uint32_t, std::int32_t>& values;
    const std::array<std::uint32_t, 3>& pointers;

    // A link to a node deleted by then leads nowhere.
    [[nodiscard]] bool exists(Id id) const { return nodes.count(id) == 1; }
    [[nodiscard]] Id next(Id id) const { return nodes.at(id).next; }
    [[nodiscard]] Id prev(Id id) const { return nodes.at(id).prev; }
    static std::uint32_t number(Id id) { return id; }
    [[nodiscard]] std::int32_t value(Id id) const { return values.at(id); }
    // A pointer may be left at a node deleted by then; its value is known.
    [[nodiscard]] std::int32_t pointedValue(Id id) const {
        const auto value = values.find(id);
        return value != values.end() ? value->second : 0;
    }
    [[nodiscard]] Id head() const { return pointers[0]; }
    [[nodiscard]] Id tail() const { return pointers[1]; }
    [[nodiscard]] Id temp() const { return pointers[2]; }
    [[nodiscard]] std::size_t alive() const { return nodes.size(); }
    template <typename Visit>
    void forEachAlive(Visit visit) const {
        for (const auto& node : nodes) visit(node.first);
    }
};

constexpr std::size_t kSnapshotEnd = 6;  // nodes kept at each end of a long list

template <typename Graph>
NodeSnapshot nodeSnapshot(const Graph& graph, typename Graph::Id id, long step, const Names& name) {
    const std::uint32_t number = graph.number(id);
    const std::int32_t value = graph.value(id);
    return {number,
            value,
            name(number, value),
            graph.number(graph.next(id)),
            graph.number(graph.prev(id)),
            step};
}

// The nodes of `graph`, bounded as the drawing is. The walk from HEAD takes
// no more steps than there are nodes alive, so a ring of links ends it.
template <typename Graph>
Snapshot snapshotOf(const Graph& graph, const Names& name) {
    Snapshot shot;
    shot.head = graph.number(graph.head());
    shot.tail = graph.number(graph.tail());
    shot.temp = graph.number(graph.temp());
    shot.headValue = shot.head != 0 ? graph.pointedValue(graph.head()) : 0;
    shot.tailValue = shot.tail != 0 ? graph.pointedValue(graph.tail()) : 0;
    shot.tempValue = shot.temp != 0 ? graph.pointedValue(graph.temp()) : 0;

    std::vector<NodeSnapshot> lastOnes;
    std::size_t count = 0;
    for (auto id = graph.head(); graph.exists(id) && count < graph.alive(); id = graph.next(id)) {
        const NodeSnapshot node = nodeSnapshot(graph, id, static_cast<long>(count), name);
        if (count < kSnapshotEnd) {
            shot.reached.push_back(node);
        } else {
            if (lastOnes.size() == kSnapshotEnd) lastOnes.erase(lastOnes.begin());
            lastOnes.push_back(node);
        }
        ++count;
    }
    shot.reachedLeftOut = count - shot.reached.size() - lastOnes.size();
    shot.reached.insert(shot.reached.end(), lastOnes.begin(), lastOnes.end());
    if (count == graph.alive()) return shot;

    std::unordered_set<std::uint32_t> reached;
    std::size_t walked = 0;
    for (auto id = graph.head(); graph.exists(id) && walked < graph.alive(); id = graph.next(id)) {
        reached.insert(graph.number(id));
        ++walked;
    }
    graph.forEachAlive([&](typename Graph::Id id) {
        if (reached.count(graph.number(id)) == 1) return;
        if (shot.others.size() < kSnapshotEnd) {
            shot.others.push_back(nodeSnapshot(graph, id, -1, name));
        } else {
            ++shot.othersLeftOut;
        }
    });
    return shot;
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
    const ModelGraph graph{nodes, values, pointers};

    std::vector<StepSnapshot> snapshots;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        StepSnapshot step;
        step.index = i;
        switch (event.kind) {
            case Event::Kind::kMade:
                nodes[event.node.number] = {};
                break;
            case Event::Kind::kDeleted:
                nodes.erase(event.node.number);
                break;
            case Event::Kind::kWritten: {
                const auto written = nodes.find(event.node.number);
                if (written != nodes.end()) {
                    (event.field == Field::kNext ? written->second.next : written->second.prev) =
                        event.target.number;
                }
                step.linkWritten = true;
                step.linkNode = event.node.number;
                step.linkField = event.field;
                break;
            }
            case Event::Kind::kRead:
                step.linkNode = event.node.number;
                step.linkField = event.field;
                break;
            case Event::Kind::kPointers:
                for (std::size_t p = 0; p < pointers.size(); ++p) {
                    if (event.changed[p]) pointers[p] = event.pointers[p].number;
                }
                break;
        }
        if (!isShown(i, events.size())) continue;
        step.after = snapshotOf(graph, name);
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
    return snapshotOf(LiveGraph{}, Names{});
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
