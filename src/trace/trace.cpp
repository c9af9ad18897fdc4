// The recorder, and the traced Node's making, deletion and memory. Steps
// are kept as events naming nodes by address and number, and put into
// words only when the operation ends: a node's value may be set after it is
// made (`new Node` and then `temp->data = v`), and whether its name needs
// its number depends on every node in play.

#include "trace/trace.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace trace {

bool watching = false;

namespace {

// What a node's entry holds in `state`: a node alive, or one deleted whose
// memory is held (written by Node::operator delete, after the destructor).
constexpr std::uint32_t kStateAlive = 0x4E4F4445;    // "NODE"
constexpr std::uint32_t kStateDeleted = 0x44454144;  // "DEAD"

// The byte a new node's memory is filled with: a link not yet written holds
// a pointer made of it, which is no node's address.
constexpr unsigned char kUnwrittenByte = 0xA5;

Node* const unwrittenPattern = [] {
    std::uintptr_t pattern = 0;
    std::memset(&pattern, kUnwrittenByte, sizeof pattern);
    // It is what a link's memory holds, never a node's address.
    return reinterpret_cast<Node*>(pattern);  // NOLINT(performance-no-int-to-ptr)
}();

Node* unwrittenLink() {
    return unwrittenPattern;
}

// A pointer no node can have: near address 0, where a null pointer's
// members lie.
bool isNull(const void* node) {
    return reinterpret_cast<std::uintptr_t>(node) < 4096;
}

// Every node alive, in the order made, through their entries, and as a set
// by address.
Node* firstMade = nullptr;
Node* lastMade = nullptr;
std::uint32_t nodesMade = 0;
std::unordered_set<const Node*> aliveNodes;

// Nodes deleted whose memory is held, in the order deleted, and as a set.
std::vector<Node*> heldNodes;
std::unordered_set<const Node*> heldSet;
// The node whose destructor ran last, for Node::operator delete to hold.
const Node* lastDeleted = nullptr;

Node* nodeOf(const Entry* entry) {
    return reinterpret_cast<Node*>(reinterpret_cast<char*>(const_cast<Entry*>(entry)) -
                                   offsetof(Node, entry));
}

template <typename Visit>
void forEachAlive(Visit visit) {
    for (const Node* node = firstMade; node != nullptr; node = node->entry.madeAfter) visit(node);
}

bool isAlive(const Node* node) {
    return aliveNodes.count(node) == 1;
}

bool isHeld(const Node* node) {
    return heldSet.count(node) == 1;
}

// A node as a step names it: its address and its number (0 for null,
// kNotANode for a pointer that is no node's).
struct NodeId {
    const Node* node = nullptr;
    std::uint32_t number = 0;
};

NodeId idOf(const Node* node) {
    if (node == nullptr) return {};
    if (isAlive(node) || isHeld(node)) return {node, node->entry.number};
    return {node, kNotANode};
}

struct Event {
    enum class Kind { kMade, kDeleted, kWritten, kRead, kPointers };
    Kind kind;
    NodeId node;                       // the node made, deleted, or whose link is written or read
    Field field{};                     // kWritten, kRead: which link
    NodeId target;                     // kWritten, kRead: where the link points
    std::array<bool, 3> changed{};     // kPointers: HEAD, TAIL, temp
    std::array<NodeId, 3> pointers{};  // kPointers: where each now points
    bool onDeleted = false;            // the node was deleted already
    bool unwritten = false;            // kRead: of a link never written
    bool viaNull = false;              // kRead, kWritten: of a null pointer's link
    std::uint32_t place = 0;           // where the code took it (not for kPointers)
};

// A fault that the steps alone do not say, named when the operation ends.
struct Fault {
    enum class Kind { kUsedAfterDelete, kReadUnwritten, kDeletedTwice, kPointerAtDeleted };
    Kind kind;
    NodeId node;
    Field field{};          // kReadUnwritten: which link
    std::size_t pointer{};  // kPointerAtDeleted: HEAD, TAIL, temp
    bool operator==(const Fault& other) const {
        return kind == other.kind && node.number == other.node.number && field == other.field &&
               pointer == other.pointer;
    }
};

// Output that stops the operation once it grows far longer than the list
// can account for, the cut marked.
class OutputLimit : public std::streambuf {
public:
    void watch(std::streambuf* out, std::size_t limit) {
        out_ = out;
        limit_ = limit;
        written_ = 0;
        atLineStart_ = true;
    }
    // Whether what was written so far ends a line (or nothing was written).
    [[nodiscard]] bool atLineStart() const { return atLineStart_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        return xsputn(&character, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override { return out_->pubsync(); }

private:
    std::streambuf* out_ = nullptr;
    std::size_t limit_ = 0;
    std::size_t written_ = 0;
    bool atLineStart_ = true;
};

// The operation being watched.
struct Watch {
    bool active = false;
    std::string name;
    bool recordAll = false;  // every step; otherwise only the last ones before a stop
    bool snapshots = false;
    std::size_t reads = 0;  // links and values read
    std::size_t aliveAtStart = 0;
    std::size_t made = 0;
    std::size_t readBound = 0;     // kReadsPerNode a node in play, and kReadsToSpare
    std::size_t lastStepsEnd = 0;  // without recordAll: the read at which to stop, once recording
    std::string stop;
    std::vector<Fault> faults;
    OutputLimit output;
    std::streambuf* outputBefore = nullptr;
    std::ios::iostate exceptionsBefore{};
};
Watch watch;

// Steps recorded at the end of an operation stopped without a full trace.
constexpr std::size_t kLastSteps = 24;
// A sound operation reads each link and value a few times; one that reads
// this many times more has lost its way.
constexpr std::size_t kReadsPerNode = 8;
constexpr std::size_t kReadsToSpare = 64;
// And prints at most a line of a few numbers a node.
constexpr std::size_t kOutputPerNode = 64;
constexpr std::size_t kOutputToSpare = 1024;

std::size_t nodesInPlay() {
    return watch.aliveAtStart + watch.made + 1;
}

// The recording under way.
bool recording = false;
std::vector<Event> events;
std::array<const Node*, 3> pointersSeen{};  // HEAD, TAIL, temp at the last step

// A node in the model of the list that a recording's events are replayed
// on, to see the list after each step.
struct ModelNode {
    std::uint32_t next = 0;
    std::uint32_t prev = 0;
    bool deleted = false;  // its links are as they were when it was deleted
};
// With snapshots: the nodes and pointers when the recording started.
std::map<std::uint32_t, ModelNode> startNodes;
std::array<std::uint32_t, 3> startPointers{};

std::array<const Node*, 3> pointersNow() {
    return {HEAD, TAIL, temp};
}

void startRecording() {
    recording = true;
    events.clear();
    pointersSeen = pointersNow();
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

PlaceFinder placeFinder = nullptr;

// The place of the `new` that asked for the node being made. Natively it
// is taken at the call of operator new, which GCC and Clang both put on the
// line of the `new`: GCC gives the code that then initialises the node of
// `new Node{v, p, q}` the line of the function's closing brace. In the page
// it is taken as the node is initialised: there, the call of operator new
// maps to the function's first line.
#ifdef __EMSCRIPTEN__
constexpr bool kNewPlacedAtOperatorNew = false;
#else
constexpr bool kNewPlacedAtOperatorNew = true;
#endif
struct NewAsked {
    const void* block = nullptr;
    std::uint32_t place = 0;
};
NewAsked newAsked;

// Records `event`, with the place of the code that is running unless it
// has one already.
void note(Event event) {
    notePointers();
    if (placeFinder != nullptr && event.place == 0) event.place = placeFinder();
    events.push_back(event);
}

// The places of `events`: a change of the pointers lies between the steps
// around it.
std::vector<Place> placesOf(const std::vector<Event>& recorded) {
    std::vector<Place> places(recorded.size());
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (recorded[i].kind == Event::Kind::kPointers) {
            places[i].after = last;
        } else {
            places[i].at = last = recorded[i].place;
        }
    }
    last = 0;
    for (std::size_t i = recorded.size(); i-- > 0;) {
        if (recorded[i].kind == Event::Kind::kPointers) {
            places[i].before = last;
        } else {
            last = recorded[i].place;
        }
    }
    return places;
}

void noteFault(const Fault& fault) {
    if (std::find(watch.faults.begin(), watch.faults.end(), fault) == watch.faults.end()) {
        watch.faults.push_back(fault);
    }
}

[[noreturn]] void stopWith(const std::string& why) {
    if (watch.stop.empty()) watch.stop = watch.name + " dihentikan: " + why;
    throw Stop();
}

// Counts one read of a link or a value. Past the bound, the walk has lost
// its way: with every step recorded, it stops at once; otherwise the last
// steps are recorded first, to show where it went.
void countRead() {
    ++watch.reads;
    if (watch.reads <= watch.readBound) return;
    if (!recording) {
        startRecording();
        watch.lastStepsEnd = watch.reads + kLastSteps;
        return;
    }
    if (!watch.recordAll && watch.reads < watch.lastStepsEnd) return;
    stopWith("jalannya melewati node yang sama lagi, " + std::to_string(watch.reads - 1) +
             " kali membaca untuk " + std::to_string(nodesInPlay() - 1) + " node");
}

std::streamsize OutputLimit::xsputn(const char* text, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (count > 0) atLineStart_ = text[count - 1] == '\n';
    if (written_ + size <= limit_) {
        written_ += size;
        return out_->sputn(text, count);
    }
    const std::size_t room = limit_ - written_;
    out_->sputn(text, static_cast<std::streamsize>(room));
    static const char kCut[] = "\n[... keluaran dipotong ...]\n";
    out_->sputn(kCut, sizeof kCut - 1);
    written_ = limit_ + 1;
    atLineStart_ = true;
    stopWith("mencetak lebih dari " + std::to_string(limit_) + " karakter untuk " +
             std::to_string(nodesInPlay() - 1) + " node");
}

// The value of each node named by the recording's events: from its memory,
// alive or held.
std::int32_t valueOf(const NodeId& id) {
    return id.number == kNotANode || id.node == nullptr ? 0 : id.node->data.peek();
}

// Names nodes: "[V]", or "[V#n]" where another node in play (alive, or
// deleted and held) holds the same value; null is "/", and a pointer that
// is no node's "?".
class Names {
public:
    Names() {
        forEachAlive([&](const Node* node) { ++holding_[node->data.peek()]; });
        for (const Node* node : heldNodes) ++holding_[node->data.peek()];
    }

    std::string operator()(std::uint32_t number, std::int32_t value) const {
        if (number == kNotANode) return "?";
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
    return field == Field::kNext ? "next" : "prev";
}

const char* const kOnDeleted = " (node sudah dihapus)";

std::string describe(const Event& event, const Names& name) {
    const std::string node = event.viaNull ? std::string("/") : name(event.node);
    const std::string link = node + "." + fieldName(event.field);
    const char* const afterDelete = event.onDeleted ? kOnDeleted : "";
    switch (event.kind) {
        case Event::Kind::kMade:
            return "node baru " + node;
        case Event::Kind::kDeleted:
            return "hapus node " + node + afterDelete;
        case Event::Kind::kWritten:
            if (event.viaNull) return link + " = " + name(event.target) + " (lewat pointer null)";
            return link + " = " + name(event.target) + afterDelete;
        case Event::Kind::kRead:
            if (event.viaNull) return "baca " + link + " (lewat pointer null)";
            if (event.unwritten) return "baca " + link + " -> ? (belum diisi)" + afterDelete;
            return "baca " + link + " -> " + name(event.target) + afterDelete;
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

std::string describe(const Fault& fault, const Names& name) {
    static const std::array<const char*, 3> kPointerNames = {"HEAD", "TAIL", "temp"};
    switch (fault.kind) {
        case Fault::Kind::kUsedAfterDelete:
            return "node " + name(fault.node) + " dipakai setelah dihapus";
        case Fault::Kind::kReadUnwritten:
            return name(fault.node) + "." + fieldName(fault.field) + " dibaca sebelum diisi";
        case Fault::Kind::kDeletedTwice:
            return "node " + name(fault.node) + " dihapus dua kali";
        case Fault::Kind::kPointerAtDeleted:
            break;
    }
    return std::string(kPointerNames[fault.pointer]) + " masih menunjuk node " + name(fault.node) +
           ", yang sudah dihapus";
}

// Stops the operation at a link used through a null pointer (`doing` it:
// "membaca", "menulis"), recording the step first; `event` says which link.
[[noreturn]] void stopViaNull(Event event, const char* doing) {
    if (recording) {
        event.viaNull = true;
        note(event);
    }
    stopWith(std::string(doing) + " " + fieldName(event.field) + " lewat pointer null");
}

// Whether `owner` was deleted already, a fault when it is used. Only a node
// held can be one deleted: no need to look at its memory otherwise.
bool usedAfterDelete(const Node& owner) {
    const bool deleted = !heldNodes.empty() && owner.entry.state == kStateDeleted;
    if (deleted) noteFault({Fault::Kind::kUsedAfterDelete, idOf(&owner)});
    return deleted;
}

}  // namespace

// --- What the links and values tell ---------------------------------------

void linkWritten(const Node& owner, Field field, const Node* target) {
    if (isNull(&owner)) {
        stopViaNull({Event::Kind::kWritten, {}, field, idOf(target), {}, {}}, "menulis");
    }
    const bool onDeleted = usedAfterDelete(owner);
    if (recording) {
        Event event{Event::Kind::kWritten, idOf(&owner), field, idOf(target), {}, {}};
        event.onDeleted = onDeleted;
        note(event);
    }
}

Node* linkRead(const Node& owner, Field field, Node* target) {
    if (isNull(&owner)) stopViaNull({Event::Kind::kRead, {}, field, {}, {}, {}}, "membaca");
    countRead();
    const bool onDeleted = usedAfterDelete(owner);
    const bool unwritten = target == unwrittenLink();
    if (recording) {
        Event event{
            Event::Kind::kRead, idOf(&owner), field, unwritten ? NodeId{} : idOf(target), {}, {}};
        event.onDeleted = onDeleted;
        event.unwritten = unwritten;
        note(event);
    }
    if (unwritten) {
        noteFault({Fault::Kind::kReadUnwritten, idOf(&owner), field});
        stopWith(std::string("membaca ") + fieldName(field) + " yang belum diisi");
    }
    return target;
}

void valueRead(const void* value) {
    if (isNull(value)) stopWith("membaca data lewat pointer null");
    countRead();
}

void valueWritten(const void* value) {
    if (isNull(value)) stopWith("menulis data lewat pointer null");
}

// --- The nodes' making, deletion and memory -------------------------------

Entry::Entry() {
    Node* const node = nodeOf(this);
    // Numbers count from the last time the list was empty, so that the same
    // commands on an empty list give the same trace whatever went before.
    if (aliveNodes.empty() && !watch.active) nodesMade = 0;
    aliveNodes.insert(node);  // first: if it throws, nothing else has changed
    number = ++nodesMade;
    state = kStateAlive;
    madeBefore = lastMade;
    madeAfter = nullptr;
    (lastMade != nullptr ? lastMade->entry.madeAfter : firstMade) = node;
    lastMade = node;
    if (watch.active) {
        ++watch.made;
        watch.readBound += kReadsPerNode;
    }

    if (recording) {
        // Links given when the node is made are written after it is made, by
        // the same `new`.
        const std::uint32_t place = newAsked.block == node ? newAsked.place : 0;
        Event made{Event::Kind::kMade, idOf(node), {}, {}, {}, {}};
        made.place = place;
        note(made);
        for (const auto& [field, target] : {std::pair{Field::kNext, node->next.peek()},
                                            std::pair{Field::kPrev, node->prev.peek()}}) {
            if (target != nullptr && target != unwrittenLink()) {
                Event written{Event::Kind::kWritten, idOf(node), field, idOf(target), {}, {}};
                written.place = place;
                note(written);
            }
        }
    }
    newAsked = {};
}

Entry::~Entry() {
    Node* const node = nodeOf(this);
    lastDeleted = nullptr;
    try {
        if (state != kStateAlive) {  // deleted before, its memory held: deleted again
            if (watch.active) noteFault({Fault::Kind::kDeletedTwice, idOf(node)});
            if (recording) {
                Event event{Event::Kind::kDeleted, idOf(node), {}, {}, {}, {}};
                event.onDeleted = true;
                note(event);
            }
            return;
        }
        if (recording) note({Event::Kind::kDeleted, idOf(node), {}, {}, {}, {}});
    } catch (const std::bad_alloc&) {
        recording = false;  // no memory for the step: the trace stops short
    }
    (madeBefore != nullptr ? madeBefore->entry.madeAfter : firstMade) = madeAfter;
    (madeAfter != nullptr ? madeAfter->entry.madeBefore : lastMade) = madeBefore;
    aliveNodes.erase(node);
    lastDeleted = node;
}

}  // namespace trace

void* Node::operator new(std::size_t size) {
    void* const block = ::operator new(size);
    std::memset(block, trace::kUnwrittenByte, size);
    trace::newAsked = {};
    if (trace::kNewPlacedAtOperatorNew && trace::recording && trace::placeFinder != nullptr) {
        trace::newAsked = {block, trace::placeFinder()};
    }
    return block;
}

void Node::operator delete(void* block) noexcept {
    using trace::heldNodes;
    using trace::heldSet;
    if (block == nullptr) return;
    if (block != trace::lastDeleted) {
        // Deleted again (and held already), or one whose making failed.
        if (heldSet.count(static_cast<Node*>(block)) == 0) ::operator delete(block);
        return;
    }
    trace::lastDeleted = nullptr;
    if (trace::watch.active) {
        try {
            heldSet.insert(static_cast<Node*>(block));
            heldNodes.push_back(static_cast<Node*>(block));
            // The destructor has run: the entry's memory is the block's now.
            const std::uint32_t deleted = trace::kStateDeleted;
            std::memcpy(
                static_cast<char*>(block) + offsetof(Node, entry) + offsetof(trace::Entry, state),
                &deleted, sizeof deleted);
            return;
        } catch (const std::bad_alloc&) {
            heldSet.erase(static_cast<Node*>(block));
        }
    }
    ::operator delete(block);
}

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
    static std::size_t aliveCount() { return aliveNodes.size(); }
    template <typename Visit>
    static void forEachAlive(Visit visit) {
        trace::forEachAlive(visit);
    }
    template <typename Visit>
    static void forEachDeleted(Visit visit) {
        for (const Node* node : heldNodes) visit(node);
    }
};

// The nodes as they were after some step: a model, by number, that the
// recording's events are replayed on (see ModelNode), holding the nodes
// alive and those deleted and held.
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
            if (known(id) && shown.count(num(id)) == 0) {
                undrawn[num(id)] = name_(num(id), graph_.value(id));
            }
        };
        for (std::size_t p = 0; p < pointed_.size(); ++p) {
            const Id id = pointed_[p];
            if (num(id) == 0) continue;
            if (!known(id)) {
                shot_.pointers[p] = {kNotANode, 0, "?"};
                continue;
            }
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
// a link to a node deleted or a ring of links cannot lead it astray.
std::vector<NodeId> lostNodes() {
    std::unordered_set<const Node*> unreached(aliveNodes);
    for (const Node* node = HEAD; node != nullptr && unreached.erase(node) == 1;
         node = node->next.peek()) {
    }
    std::vector<NodeId> lost;
    forEachAlive([&](const Node* node) {
        if (unreached.count(node) == 1) lost.push_back({node, node->entry.number});
    });
    return lost;
}

// The list after each shown step: the events replayed, one by one, on the
// nodes as they were when the recording started.
// The model of the list that a recording's events are replayed on.
struct Model {
    std::map<std::uint32_t, ModelNode> nodes;
    std::array<std::uint32_t, 3> pointers{};
    std::size_t nodesAlive = 0;
    // Nodes made during the recording that nothing has pointed at yet.
    std::unordered_set<std::uint32_t> fresh;

    // Applies `event` to the model, and says in `step` what it changed.
    void apply(const Event& event, StepSnapshot& step) {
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
    }
};

std::vector<StepSnapshot> replay(const Names& name) {
    std::unordered_map<std::uint32_t, std::int32_t> values;
    LiveGraph::forEachAlive(
        [&](const Node* node) { values[node->entry.number] = node->data.peek(); });
    LiveGraph::forEachDeleted(
        [&](const Node* node) { values[node->entry.number] = node->data.peek(); });
    Model model{startNodes, startPointers, 0, {}};
    for (const auto& node : model.nodes) model.nodesAlive += node.second.deleted ? 0 : 1;
    const ModelGraph graph{model.nodes, values, model.pointers, model.nodesAlive};

    std::vector<StepSnapshot> snapshots;
    for (std::size_t i = 0; i < events.size(); ++i) {
        StepSnapshot step;
        step.index = i;
        model.apply(events[i], step);
        if (!isShown(i, events.size())) continue;
        const Moment moment{i + 1 == events.size(), &model.fresh};
        step.after = snapshotOf(graph, name, moment);
        snapshots.push_back(std::move(step));
    }
    return snapshots;
}

// The nodes deleted and held that something still points at: HEAD, TAIL,
// temp, a link of a node alive, or a link of another such node.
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

// Puts std::cout back as the operation found it; output cut short by a stop
// gets its line ended.
void restoreOutput() {
    if (watch.outputBefore == nullptr) return;
    if (!watch.output.atLineStart()) watch.outputBefore->sputc('\n');
    std::cout.rdbuf(watch.outputBefore);
    std::cout.clear();
    std::cout.exceptions(watch.exceptionsBefore);
    watch.outputBefore = nullptr;
}

}  // namespace

Operation::Operation(std::string name, bool record, bool snapshots) {
    // Numbers count from the last time the list was empty.
    if (aliveNodes.empty() && heldNodes.empty()) nodesMade = 0;
    watch.active = true;
    watch.name = std::move(name);
    watch.recordAll = record;
    watch.snapshots = record && snapshots;
    watch.reads = 0;
    watch.aliveAtStart = aliveNodes.size();
    watch.made = 0;
    watch.readBound = kReadsPerNode * nodesInPlay() + kReadsToSpare;
    watch.lastStepsEnd = 0;
    watch.stop.clear();
    watch.faults.clear();
    startNodes.clear();
    if (watch.snapshots) {
        LiveGraph::forEachAlive([](const Node* node) {
            startNodes[node->entry.number] = {numberOf(node->next.peek()),
                                              numberOf(node->prev.peek())};
        });
        LiveGraph::forEachDeleted([](const Node* node) {
            startNodes[node->entry.number] = {numberOf(node->next.peek()),
                                              numberOf(node->prev.peek()), true};
        });
        startPointers = {numberOf(HEAD), numberOf(TAIL), numberOf(::temp)};
    }
    recording = false;
    events.clear();
    if (record) startRecording();
    // Output far longer than the list stops the operation: the limit sits
    // between std::cout and where it writes, and std::cout lets what it
    // throws through.
    watch.outputBefore = std::cout.rdbuf();
    watch.exceptionsBefore = std::cout.exceptions();
    watch.output.watch(watch.outputBefore,
                       kOutputPerNode * (watch.aliveAtStart + 1) + kOutputToSpare);
    std::cout.rdbuf(&watch.output);
    std::cout.exceptions(std::ios::badbit);
    watching = true;
}

Operation::~Operation() {
    watching = false;
    recording = false;
    restoreOutput();
    watch.active = false;
    release(heldAndPointedAt());
}

Trace Operation::finish() {  // NOLINT(readability-convert-member-functions-to-static)
    if (recording) notePointers();
    watching = false;
    recording = false;
    restoreOutput();
    // Pointers left at a node deleted.
    for (std::size_t p = 0; p < 3; ++p) {
        const Node* const node = pointersNow()[p];
        if (isHeld(node)) noteFault({Fault::Kind::kPointerAtDeleted, idOf(node), {}, p});
    }
    Trace trace;
    trace.whole = watch.recordAll;
    trace.stop = watch.stop;
    // Naming walks every node: with the trace off, only for what went wrong.
    if (events.empty() && watch.faults.empty() && !watch.recordAll) return trace;
    const Names name;
    trace.steps.reserve(events.size());
    for (const Event& event : events) trace.steps.push_back(describe(event, name));
    trace.places = placesOf(events);
    if (watch.recordAll) {
        for (const NodeId& lost : lostNodes()) trace.lostNodes.push_back(name(lost));
    }
    for (const Fault& fault : watch.faults) trace.faults.push_back(describe(fault, name));
    if (watch.snapshots) trace.snapshots = replay(name);
    events.clear();
    return trace;
}

void findPlacesWith(PlaceFinder finder) {
    placeFinder = finder;
}

Snapshot snapshot() {
    return snapshotOf(LiveGraph{}, Names{}, Moment{});
}

void releaseDeletedNodes() {
    release({});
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
