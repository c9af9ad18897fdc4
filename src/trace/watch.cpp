// The watch over one operation, and trace::Operation (see watch.h and
// trace.h). While an operation is watched, the traced Node's links and
// values tell their reads and writes (trace::watching), std::cout writes
// through a limit, and nodes deleted are held (nodes.h); when it ends, the
// steps recorded and the faults noted are put into words.

#include "trace/watch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "trace/nodes.h"
#include "trace/promises.h"
#include "trace/snapshots.h"
#include "trace/steps.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/stack.h>
#elif defined(__wasi__)
extern "C" char __stack_low[];  // NOLINT: the linker's name (see nodes.cpp)
#elif defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace trace {

bool watching = false;
ReadCount readCount;
BlockCount blockCount;

namespace {

// Told of each write past the output's bound, with how much was written
// past it: stops the operation, at once or once its last steps are taken.
void outputPastBound(std::size_t past);

// Output that stops the operation once it grows far longer than the list
// can account for, the cut marked; what comes after the cut is not shown.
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
    [[nodiscard]] std::size_t limit() const { return limit_; }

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
    std::size_t aliveAtStart = 0;
    std::size_t made = 0;
    std::uint32_t highestAtStart = 0;  // the highest number of a node in play when it started
    // Without recordAll, once a bound is passed: which, and where the last
    // steps recorded since then end (at a number of reads or of blocks, or
    // at a depth of the stack, whichever comes first).
    enum class Bound { kNone, kReads, kBlocks, kStack, kOutput } passed = Bound::kNone;
    std::size_t lastStepsEnd = 0;
    std::size_t lastBlocksEnd = 0;
    std::uintptr_t lastStackFloor = 0;
    std::uintptr_t stackAtStart = 0;
    std::string stop;
    StopKind stopKind = StopKind::kNone;
    std::uint32_t stopPlace = 0;
    std::uint32_t stopCallPlace = 0;
    std::vector<Fault> faults;
    std::array<Node*, 3> pointersAtStart{};
    std::vector<const Node*> mayBeLost;
    OutputLimit output;
    std::streambuf* outputBefore = nullptr;
    std::ios::iostate exceptionsBefore{};
};
Watch watch;

// Steps recorded at the end of an operation stopped without a full trace;
// and, where the code takes no step, the blocks it runs meanwhile, and the
// characters it prints past the output's bound (where the build tells of
// no block).
constexpr std::size_t kLastSteps = 24;
constexpr std::size_t kLastBlocks = 1024;
constexpr std::size_t kLastOutput = 1024;
// The bound on reads: this many a node in play, and a few to spare.
constexpr std::size_t kReadsPerNode = 8;
constexpr std::size_t kReadsToSpare = 64;
// The bound on blocks, the same way. A sound operation runs a handful of
// blocks a node it passes (printing a value through printf included), and
// passes each node a few times. The spare is kept small enough that, on a
// short list, a recursion that never ends is stopped by it before the
// page's bound on the stack (below), in the console as in the page, and
// before the browser's own stack runs out, even where its frames hold
// nothing on the module's stack (a function without locals that calls
// itself): V8 gives such a recursion about 7,000 calls of two blocks.
constexpr std::size_t kBlocksPerNode = 128;
constexpr std::size_t kBlocksToSpare = 3072;
// And on output: at most a line of a few numbers a node.
constexpr std::size_t kOutputPerNode = 64;
constexpr std::size_t kOutputToSpare = 1024;
// The stack the list's code may use beyond where the operation started:
// half of what the system gives the stack, at most 32 MiB; in the page, at
// most 64 KiB of the module's stack, which the browser's own stack, holding
// each call's frame too, outlasts.
#ifdef __wasm__
constexpr std::uintptr_t kStackAtMost = std::uintptr_t{64} << 10;
#else
constexpr std::uintptr_t kStackAtMost = std::uintptr_t{32} << 20;
#endif

// The address of the stack here, as a number.
std::uintptr_t stackHere() {
#if defined(__EMSCRIPTEN__)
    return emscripten_stack_get_current();
#else
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
}

// How much further the stack can grow from `now`, as far as can be told.
std::uintptr_t stackRoom(std::uintptr_t now) {
#if defined(__EMSCRIPTEN__)
    return now - emscripten_stack_get_end();
#elif defined(__wasi__)
    return now - reinterpret_cast<std::uintptr_t>(__stack_low);
#elif defined(_WIN32)
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return now - low;
#else
    static_cast<void>(now);  // the system's limit is the stack's whole size
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kStackAtMost * 2;
    }
    return static_cast<std::uintptr_t>(limit.rlim_cur);
#endif
}

// The stack the list's code may use from `now` on.
std::uintptr_t stackBudget(std::uintptr_t now) {
    return std::min(stackRoom(now) / 2, kStackAtMost);
}

// Whether a node may be lost: one of those that may have been (see
// noteMayBeLost, and HEAD, TAIL and temp as the operation found them, if
// they moved) is alive and not surely reached from HEAD.
bool nodesMayBeLost() {
    const auto lost = [](const Node* node) { return isAlive(node) && !surelyReached(node); };
    for (std::size_t p = 0; p < 3; ++p) {
        if (pointersNow()[p] != watch.pointersAtStart[p] && lost(watch.pointersAtStart[p])) {
            return true;
        }
    }
    return std::any_of(watch.mayBeLost.begin(), watch.mayBeLost.end(), lost);
}

std::size_t nodesInPlay() {
    return watch.aliveAtStart + watch.made + 1;
}

// The words of a promise of list.h broken, as the operation left the list.
std::string describe(const BrokenPromise& broken, const Names& name) {
    const std::string operation = operationFunction();
    const auto prevOf = [&](const NodeId& id) { return name(idOf(id.node->prev.peek())); };
    switch (broken.promise) {
        case Promise::kTailSet:
            return "TAIL = /, padahal HEAD = " + name(broken.node) +
                   (broken.written ? "" : ": " + operation + " tidak mengisi TAIL");
        case Promise::kHeadPrevNull:
            return name(broken.node) + ".prev = " + prevOf(broken.node) + ", padahal " +
                   name(broken.node) + " adalah HEAD: prev-nya harus /";
        case Promise::kPrevBack:
            return name(broken.node) + ".prev = " + prevOf(broken.node) +
                   ", padahal node sebelumnya " + name(broken.before) +
                   (broken.written ? "" : ": " + operation + " tidak mengisinya");
        case Promise::kTailLast:
            break;
    }
    return "TAIL = " + name(idOf(TAIL)) + ", padahal next dari HEAD berakhir di " +
           name(broken.node) + (broken.written ? "" : ": " + operation + " tidak mengisi TAIL");
}

std::string describe(const Fault& fault, const Names& name) {
    switch (fault.kind) {
        case Fault::Kind::kUsedAfterDelete:
            return "node " + name(fault.node) + " dipakai setelah dihapus";
        case Fault::Kind::kReadUnwritten:
            return name(fault.node) + "." + fieldName(fault.field) + " dibaca sebelum diisi";
        case Fault::Kind::kDeletedTwice:
            return "node " + name(fault.node) + " dihapus dua kali";
        case Fault::Kind::kLocalNodeGone:
            return "node " + name(fault.node) + " bukan dibuat dengan new: variabel lokal di " +
                   operationFunction() + ", hilang saat fungsinya selesai";
        case Fault::Kind::kDataChanged:
            return operationFunction() + " mengubah data node " +
                   name(fault.node.number, fault.before) + " menjadi " +
                   std::to_string(fault.after);
        case Fault::Kind::kBrokenPromise:
            return describe(fault.promise, name);
        case Fault::Kind::kPointerAtDeleted:
            break;
    }
    return std::string(pointerName(fault.pointer)) + " masih menunjuk node " + name(fault.node) +
           ", yang sudah dihapus";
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

std::streamsize OutputLimit::xsputn(const char* text, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (written_ + size <= limit_) {
        if (count > 0) atLineStart_ = text[count - 1] == '\n';
        written_ += size;
        return out_->sputn(text, count);
    }
    if (written_ <= limit_) {
        out_->sputn(text, static_cast<std::streamsize>(limit_ - written_));
        static const char kCut[] = "\n[... keluaran dipotong ...]\n";
        out_->sputn(kCut, sizeof kCut - 1);
        atLineStart_ = true;
    }
    written_ += size;
    outputPastBound(written_ - limit_);
    return count;
}

bool operationWatched() {
    return watch.active;
}

void noteFault(Fault fault) {
    if (std::find(watch.faults.begin(), watch.faults.end(), fault) != watch.faults.end()) return;
    if (fault.place == 0) fault.place = placeHere();
    watch.faults.push_back(fault);
}

const std::array<Node*, 3>& pointersAtStart() {
    return watch.pointersAtStart;
}

bool madeByOperation(const Node* node) {
    return node->entry.number > watch.highestAtStart;
}

std::string operationFunction() {
    return watch.name.substr(0, watch.name.find('('));
}

void noteStop(StopKind kind, const std::string& why) {
    if (!watch.stop.empty()) return;
    watch.stop = watch.name + " dihentikan: " + why;
    watch.stopKind = kind;
    watch.stopPlace = placeHere();
    watch.stopCallPlace = recursionCallHere();
}

void stopWith(StopKind kind, const std::string& why) {
    noteStop(kind, why);
    throw Stop();
}

void localNodeGone(Node* node) {
    if (recording) {
        Event gone{Event::Kind::kDeleted, idOf(node), {}, {}, {}, {}};
        gone.notFromNew = true;
        note(gone);
    }
    bool pointedAt = false;
    for (std::size_t p = 0; p < 3; ++p) {
        Node*& pointer = p == 0 ? HEAD : p == 1 ? TAIL : ::temp;
        if (pointer != node) continue;
        pointedAt = true;
        pointer = pointersAtStart()[p] == node ? nullptr : pointersAtStart()[p];
    }
    const bool wasWatching = watching;
    watching = false;  // the recorder's own writes, not the list's steps
    const auto unlink = [&](Node* other) {
        if (other->next.peek() == node) other->next = nullptr;
        if (other->prev.peek() == node) other->prev = nullptr;
    };
    forEachAlive([&](const Node* other) {
        if (other != node && (other->next.peek() == node || other->prev.peek() == node)) {
            pointedAt = true;
            unlink(const_cast<Node*>(other));
        }
    });
    watching = wasWatching;
    if (pointedAt) noteFault({Fault::Kind::kLocalNodeGone, idOf(node)});
    if (recording) seePointersAsTheyAre();
    keepGone(node);
}

void sweepLocalNodes() {
    std::vector<Node*> locals;
    forEachAlive([&](const Node* node) {
        if (node->entry.state == kStateLocal) locals.push_back(const_cast<Node*>(node));
    });
    for (Node* node : locals) {
        localNodeGone(node);
        leave(node);
        node->entry.state = kStateLocalGone;
    }
}

void countMade() {
    if (!watch.active) return;
    ++watch.made;
    readCount.bound += kReadsPerNode;
    blockCount.bound += kBlocksPerNode;
}

void noteMayBeLost(const Node* node) {
    if (watch.active && node != nullptr) watch.mayBeLost.push_back(node);
}

namespace {

// Notes that the operation is past `bound`, with the stack at `stack`, and
// says whether it must stop now: at once with every step recorded;
// otherwise once its last steps are recorded, which the first bound passed
// starts recording.
bool notePastBound(Watch::Bound bound, std::uintptr_t stack) {
    if (watch.recordAll) {
        if (watch.passed == Watch::Bound::kNone) watch.passed = bound;
        return true;
    }
    if (watch.passed == Watch::Bound::kNone) {
        watch.passed = bound;
        if (!recording) startRecording();
        watch.lastStepsEnd = readCount.reads + kLastSteps;
        watch.lastBlocksEnd = blockCount.blocks + kLastBlocks;
        const std::uintptr_t used = watch.stackAtStart - blockCount.stackFloor;
        watch.lastStackFloor = std::min(stack, blockCount.stackFloor) - used / 8;
        blockCount.bound = 0;  // each block from here on asks whether the last ones are taken
        return false;
    }
    return readCount.reads >= watch.lastStepsEnd || recordedEvents().size() >= kLastSteps ||
           blockCount.blocks >= watch.lastBlocksEnd || stack < watch.lastStackFloor;
}

// The kind of stop of an operation past its bounds, by the first bound
// passed.
StopKind pastBoundKind() {
    switch (watch.passed) {
        case Watch::Bound::kBlocks:
            return StopKind::kEndless;
        case Watch::Bound::kStack:
            return StopKind::kTooDeep;
        case Watch::Bound::kOutput:
            return StopKind::kTooMuchOutput;
        default:
            break;
    }
    return StopKind::kWalkRepeats;
}

// Why an operation past its bounds was stopped, by the first bound passed.
std::string pastBoundWhy() {
    const std::string nodes = " untuk " + std::to_string(nodesInPlay() - 1) + " node";
    switch (watch.passed) {
        case Watch::Bound::kBlocks:
            return "berjalan terus tanpa selesai, " + std::to_string(blockCount.blocks) +
                   " blok kode dijalankan" + nodes;
        case Watch::Bound::kStack:
            return "rekursinya terlalu dalam, lebih dari " +
                   std::to_string(stackBudget(watch.stackAtStart) >> 10) + " KB stack dipakai" +
                   nodes;
        case Watch::Bound::kOutput:
            return "mencetak lebih dari " + std::to_string(watch.output.limit()) + " karakter" +
                   nodes;
        default:
            break;
    }
    return "jalannya melewati node yang sama lagi, " + std::to_string(readCount.reads - 1) +
           " kali membaca" + nodes;
}

void outputPastBound(std::size_t past) {
    if (notePastBound(Watch::Bound::kOutput, stackHere()) || past > kLastOutput) {
        stopWith(pastBoundKind(), pastBoundWhy());
    }
}

}  // namespace

void readPastBound() {
    if (notePastBound(Watch::Bound::kReads, stackHere())) stopWith(pastBoundKind(), pastBoundWhy());
}

bool blockPastBound(std::uintptr_t stack) {
    const Watch::Bound bound =
        blockCount.blocks > blockCount.bound ? Watch::Bound::kBlocks : Watch::Bound::kStack;
    if (!notePastBound(bound, stack)) return false;
    noteStop(pastBoundKind(), pastBoundWhy());
    return true;
}

Operation::Operation(std::string name, bool record, bool snapshots) {
#if defined(__wasm__) && defined(ANTRIAN_WALK)
    forgetRunningCode();
#endif
    watch.active = true;
    watch.name = std::move(name);
    watch.recordAll = record;
    watch.snapshots = record && snapshots;
    watch.aliveAtStart = aliveCount();
    watch.made = 0;
    // (Numbering starts again with the first node made when none is in
    // play: see enter.)
    watch.highestAtStart = aliveCount() == 0 && heldNodes.empty() ? 0 : highestNumber();
    readCount = {0, kReadsPerNode * nodesInPlay() + kReadsToSpare};
    watch.stackAtStart = stackHere();
    blockCount = {0, kBlocksPerNode * nodesInPlay() + kBlocksToSpare,
                  watch.stackAtStart - stackBudget(watch.stackAtStart)};
    watch.passed = Watch::Bound::kNone;
    watch.lastStepsEnd = 0;
    watch.stop.clear();
    watch.stopPlace = 0;
    watch.stopCallPlace = 0;
    watch.faults.clear();
    watch.pointersAtStart = {HEAD, TAIL, ::temp};
    watch.mayBeLost.clear();
    startNotingWrites();
    forgetGone();
    if (watch.snapshots) takeModelAtStart();
    stopRecording();
    forgetEvents();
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
    stopRecording();
    restoreOutput();
    watch.active = false;
    releaseUnreachedNodes();
}

#if defined(ANTRIAN_BLOCKS) && !defined(__clang__) && !defined(__wasm__)
void* stopLanding[5];
#endif

namespace {

// Calls `operation`. A function of its own, so that the try below holds a
// direct call: WebKit's first tier of WebAssembly (its interpreter, in
// WebKitGTK 2.50) passes over the handlers of a try whose code threw
// through an indirect call, as a std::function's call is, and the stop
// would leave the module.
[[gnu::noinline]] void call(const std::function<void()>& operation) {
    operation();
}

// Runs `operation`, caught where it stops by throwing.
void runCatchingStop(const std::function<void()>& operation) {
    try {
        call(operation);
    } catch (const Stop&) {
        std::cout.clear();
    }
}

}  // namespace

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): a member, as finish is
void Operation::run(const std::function<void()>& operation) {
#if defined(ANTRIAN_BLOCKS) && !defined(__clang__) && !defined(__wasm__)
    if (__builtin_setjmp(stopLanding) != 0) {
        std::cout.clear();
        return;
    }
#endif
    runCatchingStop(operation);
}

Trace Operation::finish() {  // NOLINT(readability-convert-member-functions-to-static)
    if (recording) {
        settleStore(true);
        notePointers();
    }
    watching = false;
    stopRecording();
    restoreOutput();
#if defined(__wasm__) && defined(ANTRIAN_WALK)
    // A stop left the frames it unwound behind: none of the list's code
    // runs now, so what is noted from here has no place, as natively.
    forgetRunningCode();
#endif
    // Pointers left at a node deleted.
    for (std::size_t p = 0; p < 3; ++p) {
        const Node* const node = pointersNow()[p];
        if (isHeld(node)) noteFault({Fault::Kind::kPointerAtDeleted, idOf(node), {}, p});
    }
    Trace trace;
    trace.whole = watch.recordAll;
    trace.stop = watch.stop;
    trace.stopKind = watch.stopKind;
    trace.stopPlace = watch.stopPlace;
    trace.stopCallPlace = watch.stopCallPlace;
    const std::vector<Event>& events = recordedEvents();
    const std::vector<NodeId> lost =
        watch.recordAll || nodesMayBeLost() ? lostNodes() : std::vector<NodeId>{};
    // Of an operation that ran to its end and lost no node, the first
    // promise of list.h it broke.
    BrokenPromise broken;
    const bool promiseBroken =
        watch.stop.empty() && lost.empty() && brokenPromise(watch.pointersAtStart, broken);
    // Naming walks every node: with the trace off, only for what went wrong.
    if (events.empty() && watch.faults.empty() && lost.empty() && !promiseBroken) return trace;
    const Names name;
    trace.steps.reserve(events.size());
    for (const Event& event : events) trace.steps.push_back(describe(event, name));
    trace.places = placesOf(events, watch.stopPlace);
    for (const NodeId& node : lost) trace.lostNodes.push_back(name(node));
    for (const Fault& fault : watch.faults) {
        trace.faults.push_back({fault.kind, fault.node.number, describe(fault, name), fault.place});
    }
    if (promiseBroken) {
        Fault fault{Fault::Kind::kBrokenPromise, broken.node};
        fault.promise = broken;
        trace.faults.push_back(
            {fault.kind, fault.node.number, describe(fault, name), broken.place});
    }
    if (watch.snapshots) trace.snapshots = replay(events, recordedValues(), name);
    forgetEvents();
    return trace;
}

}  // namespace trace
