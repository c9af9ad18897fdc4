// The steps of a recording, their places and their words (see steps.h).

#include "trace/steps.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace trace {

bool recording = false;
bool storeNoted = false;
std::uintptr_t codeFrame = 0;

namespace {

std::vector<Event> recorded;                // the steps of the recording under way
std::vector<ValueWritten> valuesRecorded;   // and the writes of the other locals
std::array<const Node*, 3> pointersSeen{};  // HEAD, TAIL, temp at the last step
Store noted;                                // the store noted, while storeNoted

// The value of a node read last, which a comparison right after is of.
struct ValueRead {
    const Node* node = nullptr;  // none
    std::int32_t value = 0;
    std::uint32_t place = 0;
};
ValueRead lastRead;

PlaceFinder placeFinder = nullptr;
CodePlace codePlace = nullptr;
PlaceFinder recursionFinder = nullptr;
PlaceLine placeLine = nullptr;

// Whether two places are on one line of the list's code.
bool onOneLine(std::uint32_t a, std::uint32_t b) {
    return placeLine != nullptr ? placeLine(a) == placeLine(b) : a == b;
}

// The value of a node named by an event: from its memory, alive or held,
// or as it was when it went, for a node not made with new that is gone.
std::int32_t valueOf(const NodeId& id) {
    if (id.number == kNotANode || id.node == nullptr) return 0;
    std::int32_t value = 0;
    const bool inPlay = (isAlive(id.node) || isHeld(id.node)) && id.node->entry.number == id.number;
    if (!inPlay && goneValue(id.number, value)) return value;
    return id.node->data.peek();
}

constexpr std::array<const char*, 3> kPointerNames = {"HEAD", "TAIL", "temp"};

// What Clang's -ftrivial-auto-var-init=pattern (the test builds') writes to
// a local before the code's own first write, 0xAA in every byte: the
// compiler's, not a step. As a pointer of this machine's size, too.
constexpr std::uint64_t kLocalFill = 0xAAAAAAAAAAAAAAAAULL;
constexpr auto kLocalFillPattern = static_cast<std::uintptr_t>(kLocalFill);

const char* const kOnDeleted = " (node sudah dihapus)";

}  // namespace

void startRecording() {
    recording = true;
    recorded.clear();
    valuesRecorded.clear();
    lastRead = {};
    pointersSeen = pointersNow();
    storeNoted = false;
    codeFrame = 0;
}

void stopRecording() {
    recording = false;
    storeNoted = false;
}

void noteStore(const Store& store) {
    settleStore();
    noted = store;
    storeNoted = true;
}

namespace {

// Records the write noted of a local that holds no node, unless it is the
// compiler's fill (see kLocalFill).
void settleValue() {
    const Variable& local = *noted.local;
    std::uint64_t bits = 0;
    if (local.size == 0 || local.size > sizeof bits) return;
    std::memcpy(&bits, noted.address, local.size);  // the machine's order, as its own memory
    if (bits == kLocalFill >> (64 - 8 * local.size)) return;
    std::string value;
    if (local.kind == VariableKind::kBool) {
        value = bits != 0 ? "true" : "false";
    } else if (local.kind == VariableKind::kSigned) {
        const unsigned shift = 64 - 8 * local.size;  // sign-extended from its size
        value = std::to_string(static_cast<std::int64_t>(bits << shift) >> shift);
    } else {
        value = std::to_string(bits);
    }
    // A step of its own, its value shown in Variabel from it on.
    notePointers();
    valuesRecorded.push_back({recorded.size(), noted.local, noted.frame, value});
    Event event{Event::Kind::kNumber, {}, {}, {}, {}, {}};
    event.local = noted.local;
    event.frame = noted.frame;
    event.place = noted.place;
    event.number = std::move(value);
    recorded.push_back(std::move(event));
}

}  // namespace

const Store& notedStore() {
    return noted;
}

void settleStore(bool returned) {
    if (!storeNoted) return;
    storeNoted = false;
    if (!recording || (returned && noted.local != nullptr)) return;
    if (noted.local != nullptr && noted.local->kind != VariableKind::kNodePointer) {
        settleValue();
        return;
    }
    const Node* const written = *static_cast<const Node* const*>(noted.address);
    Event event{Event::Kind::kLocal, {}, {}, idOf(written), {}, {}};
    if (noted.local == nullptr) {
        // Any change of the others made out of sight comes first.
        pointersSeen[noted.pointer] = written;
        notePointers();
        event.kind = Event::Kind::kPointers;
        event.changed[noted.pointer] = true;
        event.pointers[noted.pointer] = idOf(written);
        event.frame = noted.frame;
    } else {
        if (reinterpret_cast<std::uintptr_t>(written) == kLocalFillPattern) return;
        notePointers();
        event.local = noted.local;
        event.frame = noted.frame;
    }
    event.place = noted.place;
    // `last = last->next`: the read just before, on the same line, of what
    // is written, is the same step.
    if (!recorded.empty()) {
        const Event& read = recorded.back();
        // (The line last: in the page, finding it asks the page's script.)
        if (read.kind == Event::Kind::kRead && !read.viaNull && !read.unwritten &&
            !read.onDeleted && read.target.node == written && onOneLine(read.place, event.place)) {
            event.fromLink = true;
            event.node = read.node;
            event.field = read.field;
            recorded.pop_back();
        }
    }
    recorded.push_back(event);
}

void notePointersBefore(std::uint32_t end) {
    settleStore();
    const std::size_t count = recorded.size();
    notePointers();
    if (recorded.size() > count) recorded.back().placeBefore = end;
}

void seePointersAsTheyAre() {
    pointersSeen = pointersNow();
}

void notePointers() {
    const std::array<const Node*, 3> now = pointersNow();
    if (now == pointersSeen) return;
    Event event{Event::Kind::kPointers, {}, {}, {}, {}, {}};
    for (std::size_t i = 0; i < now.size(); ++i) {
        event.changed[i] = now[i] != pointersSeen[i];
        event.pointers[i] = idOf(now[i]);
    }
    pointersSeen = now;
    event.frame = codeFrame;
    recorded.push_back(event);
}

void noteValueRead(const Node* node, std::int32_t value) {
    settleStore();
    lastRead = {node, value, placeHere()};
}

void noteComparison(std::uint32_t a, std::uint32_t b) {
    if (lastRead.node == nullptr) return;
    const ValueRead read = lastRead;
    lastRead = {};
    const auto mine = static_cast<std::uint32_t>(read.value);
    if (a != mine && b != mine) return;
    const std::int64_t other = static_cast<std::int32_t>(a == mine ? b : a);
    Event event{Event::Kind::kCompare, idOf(read.node), {}, {}, {}, {}};
    event.value = read.value;
    event.compared = other;
    event.equal = other == mine;
    event.place = read.place;
    note(event);
}

void forgetValueRead() {
    lastRead = {};
}

void note(Event event) {
    settleStore();
    lastRead = {};
    notePointers();
    if (event.place == 0) event.place = placeHere();
    if (event.frame == 0) event.frame = codeFrame;
    recorded.push_back(event);
}

const std::vector<Event>& recordedEvents() {
    return recorded;
}

const std::vector<ValueWritten>& recordedValues() {
    return valuesRecorded;
}

void forgetEvents() {
    recorded.clear();
    valuesRecorded.clear();
}

void findPlacesWith(PlaceFinder finder, PlaceLine line) {
    placeFinder = finder;
    placeLine = line;
}

void findRecursionsWith(PlaceFinder finder) {
    recursionFinder = finder;
}

std::uint32_t recursionCallHere() {
    return recursionFinder != nullptr ? recursionFinder() : 0;
}

std::uint32_t lineOf(std::uint32_t place) {
    return placeLine != nullptr && place != 0 ? placeLine(place) : place;
}

std::uint32_t placeHere() {
    return placeFinder != nullptr ? placeFinder() : 0;
}

void findPlacesOfCodeWith(CodePlace finder) {
    codePlace = finder;
}

std::uint32_t placeOfCode(std::uintptr_t code) {
    return codePlace != nullptr ? codePlace(code) : 0;
}

std::vector<Place> placesOf(const std::vector<Event>& events, std::uint32_t end) {
    std::vector<Place> places(events.size());
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == Event::Kind::kPointers && events[i].place == 0) {
            places[i].after = last;
        } else {
            places[i].at = last = events[i].place;
        }
    }
    last = end;
    for (std::size_t i = events.size(); i-- > 0;) {
        if (events[i].kind == Event::Kind::kPointers && events[i].place == 0) {
            places[i].before = last;
            // The end of the function it was seen in, only where no step
            // comes before or after it.
            if (last == 0 && places[i].after == 0) places[i].before = events[i].placeBefore;
        } else {
            last = events[i].place;
        }
    }
    return places;
}

Names::Names() {
    forEachAlive([&](const Node* node) { ++holding_[node->data.peek()]; });
    forEachHeld([&](const Node* node) { ++holding_[node->data.peek()]; });
}

std::string Names::operator()(std::uint32_t number, std::int32_t value) const {
    if (number == kNotANode) return "?";
    std::string name = "[" + std::to_string(value);
    if (numbered(value)) name += "#" + std::to_string(number);
    return name + "]";
}

bool Names::numbered(std::int32_t value) const {
    const auto holders = holding_.find(value);
    return holders != holding_.end() && holders->second > 1;
}

std::string Names::operator()(const NodeId& id) const {
    return id.node == nullptr ? "/" : (*this)(id.number, valueOf(id));
}

const char* fieldName(Field field) {
    return field == Field::kNext ? "next" : "prev";
}

const char* pointerName(std::size_t pointer) {
    return kPointerNames.at(pointer);
}

std::string localName(const Variable& local) {
    const bool likeGlobal =
        std::find(kPointerNames.begin(), kPointerNames.end(), local.name) != kPointerNames.end();
    return likeGlobal ? local.name + " (lokal)" : local.name;
}

std::string describe(const Event& event, const Names& name) {
    const std::string node = event.viaNull ? std::string("/") : name(event.node);
    const std::string link = node + "." + fieldName(event.field);
    // What a pointer or local is set to: "[5]", or "[31].next: [5]" (the
    // link read, and what it held).
    const auto written = [&](const NodeId& target) {
        return event.fromLink ? link + ": " + name(target) : name(target);
    };
    const char* const afterDelete = event.onDeleted ? kOnDeleted : "";
    switch (event.kind) {
        case Event::Kind::kMade:
            if (event.notFromNew) return "node lokal " + node + " (bukan dibuat dengan new)";
            return "node baru " + node;
        case Event::Kind::kDeleted:
            if (event.notFromNew) return "node lokal " + node + " hilang: fungsinya selesai";
            return "hapus node " + node + afterDelete;
        case Event::Kind::kWritten:
            if (event.viaNull) return link + " = " + name(event.target) + " (lewat pointer null)";
            return link + " = " + name(event.target) + afterDelete;
        case Event::Kind::kRead:
            if (event.viaNull) return "baca " + link + " (lewat pointer null)";
            if (event.unwritten) return "baca " + link + ": ? (belum diisi)" + afterDelete;
            return "baca " + link + ": " + name(event.target) + afterDelete;
        case Event::Kind::kLocal:
            return localName(*event.local) + " = " + written(event.target);
        case Event::Kind::kValue:
            return (event.changesData ? name(event.node.number, event.before) : node) +
                   ".data = " + std::to_string(event.value) + afterDelete;
        case Event::Kind::kCompare:
            return node + ".data == " + std::to_string(event.compared) +
                   (event.equal ? " ? ya" : " ? tidak") + afterDelete;
        case Event::Kind::kNumber:
            return event.local->name + " = " + event.number;
        case Event::Kind::kPointers:
            break;
    }
    std::string text;
    for (std::size_t i = 0; i < kPointerNames.size(); ++i) {
        if (!event.changed[i]) continue;
        if (!text.empty()) text += ", ";
        text += std::string(kPointerNames[i]) + " = " + written(event.pointers[i]);
    }
    return text;
}

}  // namespace trace
