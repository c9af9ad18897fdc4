// The page's JSON: what a command printed, its refusal, its trace with the
// list after each shown step, and the list after it.

#include "explorer/page.h"

#ifdef __wasm__
#include <wasi/api.h>

#include <cstdio>
#endif

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "list.h"
#include "trace/trace.h"

namespace explorer {

namespace {

#ifdef __wasm__

// In the page and the workshop (WebAssembly), std::cout and C's stdout (a
// list's puts or putchar) both write to the module's standard output, whose
// writes are kept here while a command runs: the module is linked so that
// WASI's fd_write, which standard output ends in, comes here first
// (web/CMakeLists.txt, web/bengkel/pekerja.js). So the page shows all that
// the list's code prints, in the order printed.
std::string* outputKept = nullptr;

extern "C" __wasi_errno_t __real___wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* pieces,
                                                 std::size_t count, __wasi_size_t* written);

extern "C" __wasi_errno_t __wrap___wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* pieces,
                                                 std::size_t count, __wasi_size_t* written) {
    if (fd != 1 || outputKept == nullptr) return __real___wasi_fd_write(fd, pieces, count, written);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        outputKept->append(reinterpret_cast<const char*>(pieces[i].buf), pieces[i].buf_len);
        total += pieces[i].buf_len;
    }
    *written = static_cast<__wasi_size_t>(total);
    return __WASI_ERRNO_SUCCESS;
}

// Keeps what standard output is given for as long as it lives.
class CapturedOutput {
public:
    CapturedOutput() {
        std::cout.flush();
        std::fflush(stdout);
        outputKept = &text_;
    }
    ~CapturedOutput() { outputKept = nullptr; }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    [[nodiscard]] std::string text() {
        std::cout.flush();
        std::fflush(stdout);
        return text_;
    }

private:
    std::string text_;
};

#else

// Sends std::cout into a string for as long as it lives.
class CapturedOutput {
public:
    CapturedOutput() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(saved_); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    [[nodiscard]] std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

#endif

// A JSON string: quotes, backslashes and control characters escaped; other
// bytes, UTF-8 included, as they are.
std::string quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* const kHex = "0123456789abcdef";
            json += "\\u00";
            json += kHex[(c >> 4) & 0xF];
            json += kHex[c & 0xF];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// A node's number as a link: null for none, "?" for a pointer that is no
// node's.
std::string link(std::uint32_t number) {
    if (number == trace::kNotANode) return "\"?\"";
    return number == 0 ? "null" : std::to_string(number);
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

std::string json(const trace::PointerSnapshot& pointer) {
    if (pointer.number == 0) return "null";
    return "{\"number\":" + link(pointer.number) + ",\"value\":" + std::to_string(pointer.value) +
           ",\"name\":" + quoted(pointer.name) + "}";
}

std::string json(const trace::NodeSnapshot& node) {
    return "{\"number\":" + std::to_string(node.number) +
           ",\"value\":" + std::to_string(node.value) + ",\"name\":" + quoted(node.name) +
           ",\"next\":" + link(node.next) + ",\"prev\":" + link(node.prev) +
           ",\"step\":" + (node.step < 0 ? std::string("null") : std::to_string(node.step)) +
           ",\"deleted\":" + boolean(node.deleted) + ",\"lost\":" + boolean(node.lost) +
           ",\"prevMismatch\":" + boolean(node.prevMismatch) +
           ",\"numbered\":" + boolean(node.numbered) + "}";
}

std::string json(const std::vector<trace::NodeSnapshot>& nodes) {
    std::string array = "[";
    for (const trace::NodeSnapshot& node : nodes) {
        if (array.size() > 1) array += ",";
        array += json(node);
    }
    return array + "]";
}

std::string json(const trace::Snapshot& list) {
    std::string undrawn = "{";
    for (const auto& [number, name] : list.undrawn) {
        if (undrawn.size() > 1) undrawn += ",";
        undrawn += "\"" + std::to_string(number) + "\":" + quoted(name);
    }
    // The list's own local pointers, only where a step has them.
    std::string locals;
    for (const auto& [name, pointer] : list.locals) {
        locals += locals.empty() ? ",\"locals\":[" : ",";
        locals += "{\"name\":" + quoted(name) + ",\"to\":" + json(pointer) + "}";
    }
    if (!locals.empty()) locals += "]";
    return "{\"chain\":" + json(list.chain) +
           ",\"chainLeftOut\":" + std::to_string(list.chainLeftOut) +
           ",\"others\":" + json(list.others) +
           ",\"othersLeftOut\":" + std::to_string(list.othersLeftOut) +
           ",\"head\":" + json(list.pointers[0]) + ",\"tail\":" + json(list.pointers[1]) +
           ",\"temp\":" + json(list.pointers[2]) + locals + ",\"undrawn\":" + undrawn + "}" +
           ",\"circle\":" +
           (list.circleFrom == 0 ? std::string("null")
                                 : "{\"from\":" + std::to_string(list.circleFrom) +
                                       ",\"to\":" + std::to_string(list.circleTo) + "}") +
           "}";
}

// A JSON object, written a field at a time.
class Object {
public:
    Object& add(const char* name, const std::string& json) {
        text_ += text_.size() > 1 ? ",\"" : "\"";
        text_ += name;
        text_ += "\":";
        text_ += json;
        return *this;
    }
    Object& add(const char* name, bool value) { return add(name, boolean(value)); }
    [[nodiscard]] std::string text() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};

// A step's link as JSON: "next" or "prev".
std::string field(const trace::StepSnapshot& step) {
    return step.field == trace::Field::kNext ? "\"next\"" : "\"prev\"";
}

// A kind of step as the page's JSON names it.
const char* kindName(trace::Change kind) {
    switch (kind) {
        case trace::Change::kMade:
            return "made";
        case trace::Change::kDeleted:
            return "deleted";
        case trace::Change::kWritten:
            return "written";
        case trace::Change::kRead:
            return "read";
        case trace::Change::kPointers:
            return "pointers";
        case trace::Change::kLocal:
            return "local";
        case trace::Change::kValue:
            return "value";
        case trace::Change::kCompare:
            return "compare";
        case trace::Change::kNumber:
            break;
    }
    return "number";
}

// What a step did, each fact a field of its own (see page.schema.json):
// for the drawing to mark, and for the page's sentences and questions to
// be made from, never from the step's words.
std::string change(const trace::StepSnapshot& step) {
    Object change;
    change.add("kind", quoted(kindName(step.change)));
    const auto node = [&] {
        change.add("node", link(step.node)).add("nodeName", quoted(step.nodeName));
    };
    switch (step.change) {
        case trace::Change::kMade:
            node();
            change.add("stack", step.onStack);
            break;
        case trace::Change::kDeleted:
            node();
            change.add("stack", step.onStack).add("onDeleted", step.onDeleted);
            break;
        case trace::Change::kWritten:
        case trace::Change::kRead:
            node();
            change.add("field", field(step)).add("target", link(step.target));
            change.add("viaNull", step.viaNull).add("onDeleted", step.onDeleted);
            if (step.change == trace::Change::kRead) change.add("unwritten", step.unwritten);
            break;
        case trace::Change::kValue:
            node();
            change.add("value", std::to_string(step.value)).add("changesData", step.changesData);
            if (step.changesData) change.add("nameBefore", quoted(step.nameBefore));
            change.add("onDeleted", step.onDeleted);
            break;
        case trace::Change::kCompare:
            node();
            change.add("value", std::to_string(step.value))
                .add("compared", std::to_string(step.compared));
            change.add("equal", step.equal).add("onDeleted", step.onDeleted);
            break;
        case trace::Change::kNumber:
            change.add("name", quoted(step.local)).add("value", quoted(step.number));
            break;
        case trace::Change::kLocal:
            change.add("name", quoted(step.local)).add("target", link(step.target));
            break;
        case trace::Change::kPointers: {
            std::string pointers = "[";
            for (std::size_t p = 0; p < step.pointersChanged.size(); ++p) {
                if (!step.pointersChanged[p]) continue;
                if (pointers.size() > 1) pointers += ",";
                pointers += quoted(trace::pointerName(p));
            }
            change.add("pointers", pointers + "]");
            break;
        }
    }
    // The link that a change of a pointer or local read, if it did.
    if (step.fromLink) {
        change.add(
            "read",
            Object().add("node", std::to_string(step.node)).add("field", field(step)).text());
    }
    return change.text();
}

std::string strings(const std::vector<std::string>& texts) {
    std::string array = "[";
    for (const std::string& text : texts) {
        if (array.size() > 1) array += ",";
        array += quoted(text);
    }
    return array + "]";
}

// The line of the list's file at a place, or null where there is none.
std::string line(std::uint32_t place) {
    const std::uint32_t number = trace::lineOf(place);
    return number == 0 ? "null" : std::to_string(number);
}

// The lines of a step's place: the one it was taken on (`at`), or the
// lines of the steps around it.
std::string lines(const trace::Place& place) {
    return Object()
        .add("at", line(place.at))
        .add("after", line(place.after))
        .add("before", line(place.before))
        .text();
}

// The other locals at a step, only where a step has them:
// ,"variables":[{"name":"langkah","value":"2","changed":true}].
std::string variables(const trace::StepSnapshot& step) {
    std::string array;
    for (const auto& variable : step.variables) {
        array += array.empty() ? ",\"variables\":[" : ",";
        array += "{\"name\":" + quoted(variable.name) + ",\"value\":" + quoted(variable.value) +
                 ",\"changed\":" + boolean(variable.changed) + "}";
    }
    return array.empty() ? array : array + "]";
}

std::string json(const trace::Trace& trace) {
    std::string steps = "[";
    for (const trace::StepSnapshot& step : trace.snapshots) {
        if (steps.size() > 1) steps += ",";
        steps += "{\"number\":" + std::to_string(step.index + 1) +
                 ",\"text\":" + quoted(trace.steps[step.index]) + ",\"change\":" + change(step) +
                 ",\"list\":" + json(step.after) + ",\"lines\":" + lines(trace.places[step.index]) +
                 variables(step) + "}";
    }
    return "{\"count\":" + std::to_string(trace.steps.size()) + ",\"steps\":" + steps +
           "],\"lost\":" + strings(trace.lostNodes) + "}";
}

// A kind of fault as the page's JSON names it.
const char* kindName(trace::FaultKind kind) {
    switch (kind) {
        case trace::FaultKind::kUsedAfterDelete:
            return "usedAfterDelete";
        case trace::FaultKind::kReadUnwritten:
            return "readUnwritten";
        case trace::FaultKind::kDeletedTwice:
            return "deletedTwice";
        case trace::FaultKind::kPointerAtDeleted:
            return "pointerAtDeleted";
        case trace::FaultKind::kLocalNodeGone:
            return "localNodeGone";
        case trace::FaultKind::kDataChanged:
            return "dataChanged";
        case trace::FaultKind::kBrokenPromise:
            break;
    }
    return "brokenPromise";
}

// A fault as JSON: its kind, its node, its words and its line.
std::string json(const trace::FaultFound& fault) {
    return Object()
        .add("kind", quoted(kindName(fault.kind)))
        .add("node", link(fault.node))
        .add("text", quoted(fault.text))
        .add("line", line(fault.place))
        .text();
}

// A kind of stop as the page's JSON names it.
const char* kindName(trace::StopKind kind) {
    switch (kind) {
        case trace::StopKind::kViaNull:
            return "viaNull";
        case trace::StopKind::kNoNodeThere:
            return "noNodeThere";
        case trace::StopKind::kUnwrittenLink:
            return "unwrittenLink";
        case trace::StopKind::kWalkRepeats:
            return "walkRepeats";
        case trace::StopKind::kEndless:
            return "endless";
        case trace::StopKind::kTooDeep:
            return "tooDeep";
        case trace::StopKind::kTooMuchOutput:
            return "tooMuchOutput";
        case trace::StopKind::kNone:
            break;
    }
    return "none";
}

// Why an operation was stopped, its line, and where stopped inside a
// recursion, the line of the call it repeats; or null.
std::string stop(const trace::Trace& trace) {
    if (trace.stop.empty()) return "null";
    return Object()
        .add("kind", quoted(kindName(trace.stopKind)))
        .add("text", quoted(trace.stop))
        .add("line", line(trace.stopPlace))
        .add("callLine", line(trace.stopCallPlace))
        .text();
}

// The faults of an operation, and, of one stopped with the trace off, the
// steps it took last, each with its lines.
std::string faultsAndLastSteps(const trace::Trace* trace, bool traced) {
    std::string faults = "[";
    std::string lastSteps = "[";
    for (std::size_t i = 0; trace != nullptr && i < trace->faults.size(); ++i) {
        faults += (i > 0 ? "," : "") + json(trace->faults[i]);
    }
    const bool stopped = trace != nullptr && !trace->stop.empty();
    for (std::size_t i = 0; stopped && !traced && i < trace->steps.size(); ++i) {
        lastSteps += (i > 0 ? "," : "") + Object()
                                              .add("text", quoted(trace->steps[i]))
                                              .add("lines", lines(trace->places[i]))
                                              .text();
    }
    return ",\"faults\":" + faults + "],\"stop\":" + (trace != nullptr ? stop(*trace) : "null") +
           ",\"lastSteps\":" + lastSteps + "]";
}

}  // namespace

std::string Page::run(std::string_view line) {
    std::string refusal;
    std::string output;
    {
        CapturedOutput captured;
        try {
            refusal = session_.run(line);
        } catch (const std::bad_alloc&) {
            refusal = "Memori tidak cukup untuk menambah data ke Antrian";
        }
        output = captured.text();
    }
    const bool ended = session_.ended();
    trace::Trace endTrace;
    const trace::Trace* trace = nullptr;
    if (ended) {
        // As in the console, keluar deletes every node, and says what went
        // wrong; the page then starts a new session.
        session_.end();
        if (session_.lastTrace() != nullptr) {
            endTrace = *session_.lastTrace();
            trace = &endTrace;
        }
        session_ = Session(Session::Display::kPage);
    } else {
        trace = session_.lastTrace();
    }
    const bool traced = trace != nullptr && trace->whole;
    return "{\"output\":" + quoted(output) + ",\"refusal\":" + quoted(refusal) +
           ",\"tracing\":" + (session_.tracing() ? "true" : "false") +
           ",\"ended\":" + (ended ? "true" : "false") +
           ",\"trace\":" + (traced ? json(*trace) : "null") + faultsAndLastSteps(trace, traced) +
           "}";
}

std::string Page::list() {
    return json(trace::snapshot());
}

}  // namespace explorer
