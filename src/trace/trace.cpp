// The recorder, and the traced Node's making and deletion. Steps are kept as
// events naming nodes by address and number, and put into words only when
// the operation ends: a node's value may be set after it is made (`new
// Node` and then `temp->data = v`), and whether its name needs its number
// depends on every node alive.

#include "trace/trace.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// The recording under way.
std::vector<Event> events;
std::array<const Node*, 3> pointersSeen{};  // HEAD, TAIL, temp at the last step
// Nodes deleted during the recording: the id each had, by address (a
// pointer left at a deleted node still names it), and the value each held.
std::unordered_map<const Node*, NodeId> deletedAt;
std::unordered_map<std::uint32_t, std::int32_t> deletedValues;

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

// Names nodes for one trace: "[V]", or "[V#n]" where another node in play
// holds the same value.
class Names {
public:
    Names() {
        for (const Node* node = firstMade; node != nullptr; node = node->entry.madeAfter) {
            ++holding_[node->data];
        }
        for (const auto& deleted : deletedValues) ++holding_[deleted.second];
    }

    std::string operator()(const NodeId& id) const {
        if (id.node == nullptr) return "/";
        const std::int32_t value = valueOf(id);
        std::string name = "[" + std::to_string(value);
        if (holding_.at(value) > 1) name += "#" + std::to_string(id.number);
        return name + "]";
    }

private:
    static std::int32_t valueOf(const NodeId& id) {
        const auto deleted = deletedValues.find(id.number);
        return deleted != deletedValues.end() ? deleted->second : id.node->data;
    }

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

// The nodes alive that HEAD does not reach along `next`, in the order made.
// The walk follows only links to nodes alive, and visits each node once, so
// a link to a deleted node or a ring of links cannot lead it astray.
std::vector<NodeId> lostNodes() {
    std::unordered_set<const Node*> unreached;
    for (const Node* node = firstMade; node != nullptr; node = node->entry.madeAfter) {
        unreached.insert(node);
    }
    for (const Node* node = HEAD; node != nullptr && unreached.erase(node) == 1;
         node = node->next.peek()) {
    }
    std::vector<NodeId> lost;
    for (const Node* node = firstMade; node != nullptr; node = node->entry.madeAfter) {
        if (unreached.count(node) == 1) lost.push_back({node, node->entry.number});
    }
    return lost;
}

}  // namespace

void linkWritten(const Node& owner, Field field, const Node* target) {
    note(Event::Kind::kWritten, owner, field, target);
}

void linkRead(const Node& owner, Field field, const Node* target) {
    note(Event::Kind::kRead, owner, field, target);
}

Recording::Recording() {
    events.clear();
    deletedAt.clear();
    deletedValues.clear();
    pointersSeen = pointersNow();
    recording = true;
}

Recording::~Recording() {
    recording = false;
}

Trace Recording::finish() {  // NOLINT(readability-convert-member-functions-to-static)
    notePointers();
    recording = false;
    const Names name;
    Trace trace;
    trace.steps.reserve(events.size());
    for (const Event& event : events) trace.steps.push_back(describe(event, name));
    for (const NodeId& lost : lostNodes()) trace.lostNodes.push_back(name(lost));
    return trace;
}

std::size_t nodesAlive() {
    return alive;
}

}  // namespace trace

Node::Node(std::int32_t value, Node* nextNode, Node* prevNode)
    : data(value), next(nullptr), prev(nullptr) {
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
        trace::deletedAt[this] = {this, entry.number};
        trace::deletedValues[entry.number] = data;
    }
    (entry.madeBefore != nullptr ? entry.madeBefore->entry.madeAfter : trace::firstMade) =
        entry.madeAfter;
    (entry.madeAfter != nullptr ? entry.madeAfter->entry.madeBefore : trace::lastMade) =
        entry.madeBefore;
    --trace::alive;
}
