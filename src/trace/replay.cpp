// The lists after each step of a recording (see snapshots.h): the events
// replayed, one by one, on a model of the list taken when the recording
// started, each list taken by the taker of taker.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "trace/snapshots.h"
#include "trace/taker.h"

namespace trace {

namespace {

using taker::Moment;
using taker::numberOf;
using taker::snapshotOf;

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
        step.change = event.kind;
        step.node = event.node.number;
        step.field = event.field;
        step.target = event.target.number;
        step.onDeleted = event.onDeleted;
        step.viaNull = event.viaNull;
        step.unwritten = event.unwritten;
        step.onStack = event.notFromNew;
        step.value = event.value;
        step.compared = event.compared;
        step.equal = event.equal;
        step.changesData = event.changesData;
        step.number = event.number;
        switch (event.kind) {
            case Event::Kind::kMade:
                nodes[event.node.number] = {};
                fresh.insert(event.node.number);
                if (event.notFromNew) localNodes.insert(event.node.number);
                ++nodesAlive;
                break;
            case Event::Kind::kDeleted: {
                if (event.notFromNew) localNodes.erase(event.node.number);
                const auto deleted = nodes.find(event.node.number);
                if (deleted != nodes.end() && !deleted->second.deleted) {
                    deleted->second.deleted = true;
                    --nodesAlive;
                }
                break;
            }
            case Event::Kind::kWritten: {
                const auto written = nodes.find(event.node.number);
                if (written != nodes.end() && !event.viaNull) {
                    (event.field == Field::kNext ? written->second.next : written->second.prev) =
                        event.target.number;
                }
                fresh.erase(event.target.number);
                break;
            }
            case Event::Kind::kRead:
            case Event::Kind::kCompare:
                break;
            case Event::Kind::kValue:
                nodeValues[event.node.number] = event.value;
                break;
            case Event::Kind::kNumber:
                step.node = 0;
                step.local = event.local->name;
                break;
            case Event::Kind::kPointers:
                for (std::size_t p = 0; p < pointers.size(); ++p) {
                    if (!event.changed[p]) continue;
                    pointers[p] = event.pointers[p].number;
                    fresh.erase(pointers[p]);
                }
                step.node = event.fromLink ? event.node.number : 0;
                step.fromLink = event.fromLink;
                step.pointersChanged = event.changed;
                break;
            case Event::Kind::kLocal:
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
    forEachAlive([](const Node* node) {
        startNodes[node->entry.number] = {numberOf(node->next.peek()), numberOf(node->prev.peek())};
    });
    forEachHeld([](const Node* node) {
        startNodes[node->entry.number] = {numberOf(node->next.peek()), numberOf(node->prev.peek()),
                                          true};
    });
    startPointers = {numberOf(HEAD), numberOf(TAIL), numberOf(::temp)};
}
std::vector<StepSnapshot> replay(const std::vector<Event>& events,
                                 const std::vector<ValueWritten>& written, const Names& name) {
    std::unordered_map<std::uint32_t, std::int32_t> values;
    forEachAlive([&](const Node* node) { values[node->entry.number] = node->data.peek(); });
    forEachHeld([&](const Node* node) { values[node->entry.number] = node->data.peek(); });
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
        // Named only for a step shown, as its words are.
        step.nodeName = events[i].viaNull ? std::string("/") : name(events[i].node);
        if (events[i].changesData) step.nameBefore = name(events[i].node.number, events[i].before);
        const Moment moment{i + 1 == events.size(), &model.fresh, &model.localNodes};
        step.after = snapshotOf(graph, name, moment);
        snapshots.push_back(std::move(step));
    }
    return snapshots;
}

}  // namespace trace
