// The explorer's own code, natively: its listing of a trace, for what the
// list's own code cannot make happen (three pointers changed together under
// names too long for one line, lost nodes, faults and stops); the recorder,
// on list code written here by hand (each read and write, links never
// written, nodes used after delete, circles); and its interface for the web
// page. (Whole traces of the real operations are checked by the explorer's
// command scripts, those of learners' lists in tests/learner/, and the page
// itself in a browser.)

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/commands.h"
#include "explorer/page.h"
#include "failing_allocation.h"
#include "list.h"
#include "trace/nodes.h"
#include "trace/trace.h"

namespace {

std::string listed(const trace::Trace& trace) {
    std::ostringstream out;
    explorer::printTrace(out, trace);
    return out.str();
}

TEST(TraceListing, BreaksAStepTooLongForEightyColumnsAfterAComma) {
    trace::Trace trace;
    trace.steps = {"node baru [-2147483648#100]",
                   "HEAD = [-2147483648#100], TAIL = [-2147483648#100], temp = [-2147483648#100]"};

    EXPECT_EQ(listed(trace),
              "  1. node baru [-2147483648#100]\n"
              "  2. HEAD = [-2147483648#100], TAIL = [-2147483648#100],\n"
              "     temp = [-2147483648#100]\n");
}

// In the console, a step's place is a line of the list's file: a step ends
// with its line, a change of the pointers with the lines around it (never
// one line, even between two steps on the same line), and a step whose last
// line would pass eighty columns has its line on a line of its own.
TEST(TraceListing, EndsEachStepWithItsLine) {
    trace::Trace trace;
    trace.steps = {
        "HEAD = [1]",      "node baru [1]",
        "temp = [1]",      "[1].next = /",
        "TAIL = [1]",      "baca [-2147483648#100].next: [-2147483648#101] (node sudah dihapus)",
        "baca [1].next: /"};
    trace.places = {{0, 0, 24}, {24, 0, 0}, {0, 24, 24}, {41, 0, 0},
                    {0, 41, 0}, {62, 0, 0}, {0, 0, 0}};

    EXPECT_EQ(listed(trace),
              "  1. HEAD = [1]   (sebelum baris 24)\n"
              "  2. node baru [1]   (baris 24)\n"
              "  3. temp = [1]   (antara baris 24 dan 24)\n"
              "  4. [1].next = /   (baris 41)\n"
              "  5. TAIL = [1]   (setelah baris 41)\n"
              "  6. baca [-2147483648#100].next: [-2147483648#101] (node sudah dihapus)\n"
              "     (baris 62)\n"
              "  7. baca [1].next: /\n");
}

TEST(TraceListing, NamesEachLostNodeAfterTheSteps) {
    trace::Trace trace;
    trace.steps = {"HEAD = [10]"};
    trace.lostNodes = {"[40]", "[12]"};

    EXPECT_EQ(listed(trace),
              "  1. HEAD = [10]\n"
              "  ! node [40] tidak terjangkau lagi dari HEAD\n"
              "  ! node [12] tidak terjangkau lagi dari HEAD\n");
}

// An operation stopped with the trace off: its last steps under a heading,
// unnumbered, then its faults and why it stopped, broken at spaces.
TEST(TraceListing, GivesTheLastStepsOfAStopThenItsFaultsAndWhy) {
    trace::Trace trace;
    trace.steps = {"baca [12].next: [7]", "baca [7].next: [40]"};
    trace.whole = false;
    trace.faults = {{trace::FaultKind::kUsedAfterDelete, 3, "node [3] dipakai setelah dihapus"}};
    trace.stop =
        "insertKANAN(-2147483648) dihentikan: jalannya melewati node yang sama lagi, "
        "101 kali membaca untuk 3 node";

    EXPECT_EQ(listed(trace),
              "  tahap terakhir sebelum dihentikan:\n"
              "    baca [12].next: [7]\n"
              "    baca [7].next: [40]\n"
              "  ! node [3] dipakai setelah dihapus\n"
              "  ! insertKANAN(-2147483648) dihentikan: jalannya melewati node yang sama lagi,\n"
              "    101 kali membaca untuk 3 node\n");
}

// What the recorder sees of the list's code, run here by hand inside an
// operation: each read and write of each link, faults and stops.
class Recorder : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override {
        HEAD = nullptr;
        TAIL = nullptr;
        temp = nullptr;
        for (Node* node : made_) delete node;
        trace::releaseDeletedNodes();
    }

    // A node made outside any operation, deleted by the test's end.
    Node* node(std::int32_t value) {
        made_.push_back(new Node{value, nullptr, nullptr});
        return made_.back();
    }

    // Runs `code` as an operation named `name`, with every step recorded,
    // or with the trace off (only the last steps before a stop).
    template <typename Code>
    static trace::Trace recorded(Code code, bool tracing = true, const char* name = "kode()") {
        trace::Operation operation(name, tracing);
        try {
            code();
        } catch (const trace::Stop&) {
        }
        return operation.finish();
    }

    std::vector<Node*> made_;
};

using Steps = std::vector<std::string>;

// The words of the faults of `trace`.
Steps faultTexts(const trace::Trace& trace) {
    Steps texts;
    for (const trace::FaultFound& fault : trace.faults) texts.push_back(fault.text);
    return texts;
}

TEST_F(Recorder, RecordsEachReadAndWriteOfEachLink) {
    Node* const a = node(1);
    Node* const b = node(2);
    Node* const c = node(3);
    HEAD = a;
    a->next = b;
    b->next = c;
    c->prev = b;

    EXPECT_EQ(recorded([&] { a->next = b->next; }).steps,
              (Steps{"baca [2].next: [3]", "[1].next = [3]"}));
    EXPECT_EQ(recorded([&] { a->next->prev = a; }).steps,
              (Steps{"baca [1].next: [3]", "[3].prev = [1]"}));
    EXPECT_EQ(recorded([&] { static_cast<void>(static_cast<Node*>(c->prev)); }).steps,
              (Steps{"baca [3].prev: [1]"}));
}

// `new Node` leaves the links unwritten, as C++ leaves them unset: reading one
// is a fault, and stops the operation. `new Node()` and `new Node{v, p, q}` start
// null.
TEST_F(Recorder, ShowsALinkNeverWritten) {
    const trace::Trace trace = recorded([&] {
        temp = new Node;
        temp->data = 7;
        HEAD = temp;
        made_.push_back(temp);
        static_cast<void>(static_cast<Node*>(temp->next));
        ADD_FAILURE() << "the read went on";
    });
    EXPECT_EQ(trace.steps.back(), "baca [7].next: ? (belum diisi)");
    EXPECT_EQ(faultTexts(trace), (Steps{"[7].next dibaca sebelum diisi"}));
    EXPECT_EQ(trace.stop, "kode() dihentikan: membaca next yang belum diisi");
    EXPECT_EQ(trace.stopKind, trace::StopKind::kUnwrittenLink);

    for (Node* made : {new Node(), new Node{5, nullptr, nullptr}}) {
        made_.push_back(made);
        EXPECT_EQ(made->next.peek(), nullptr);
        EXPECT_EQ(made->prev.peek(), nullptr);
    }
}

// A node deleted during an operation is held back while a pointer points at
// it: a later read of it is a step and a fault, named from the node as it
// was, and its memory is given back once nothing points at it.
TEST_F(Recorder, HoldsADeletedNodeWhileAPointerPointsAtIt) {
    Node* const a = new Node{1, nullptr, nullptr};
    Node* const b = node(2);
    a->next = b;
    HEAD = a;
    TAIL = b;

    trace::Trace trace = recorded([&] { delete HEAD; });
    EXPECT_EQ(trace.steps, (Steps{"hapus node [1]"}));
    EXPECT_EQ(faultTexts(trace), (Steps{"HEAD masih menunjuk node [1], yang sudah dihapus"}));
    EXPECT_EQ(trace.faults.at(0).kind, trace::FaultKind::kPointerAtDeleted);
    EXPECT_EQ(trace.faults.at(0).node, 1U);

    trace = recorded([&] { HEAD = HEAD->next; });
    EXPECT_EQ(trace.steps, (Steps{"baca [1].next: [2] (node sudah dihapus)", "HEAD = [2]"}));
    EXPECT_EQ(faultTexts(trace), (Steps{"node [1] dipakai setelah dihapus"}));
    EXPECT_EQ(trace::snapshot().chain.front().name, "[2]");
}

// A link of a node alive holds a deleted node as a pointer does, and a node
// held holds the nodes its own links point at: a later walk through them
// reads each as deleted, named as it was.
TEST_F(Recorder, HoldsADeletedNodeWhileALinkPointsAtIt) {
    Node* const a = node(1);
    Node* const b = new Node{2, nullptr, nullptr};
    Node* const c = new Node{3, nullptr, nullptr};
    HEAD = a;
    a->next = b;
    b->next = c;

    recorded([&] {
        delete b;
        delete c;
    });
    const trace::Trace trace = recorded([] { temp = HEAD->next->next; });
    EXPECT_EQ(trace.steps, (Steps{"baca [1].next: [2]", "baca [2].next: [3] (node sudah dihapus)",
                                  "temp = [3]"}));
    EXPECT_EQ(faultTexts(trace), (Steps{"node [2] dipakai setelah dihapus",
                                        "temp masih menunjuk node [3], yang sudah dihapus"}));
}

// A node made as a local variable is a step, with the links its code gives
// it (`Node n{v, p, q}`); the links it is not given hold what its stack held,
// which may be a link of the local node that lived there before, to a node
// alive, and are no step. (Its value is what the stack held too: [2].)
TEST_F(Recorder, ShowsOnlyTheLinksGivenToALocalNode) {
    HEAD = node(1);
    alignas(Node) unsigned char stack[sizeof(Node)];
    const auto local = [&](auto make) {
        return recorded([&] {
            Node* const made = make(static_cast<void*>(stack));
            made->~Node();
        });
    };
    local([&](void* place) { return ::new (place) Node{2, nullptr, HEAD}; });

    EXPECT_EQ(local([](void* place) { return ::new (place) Node; }).steps,
              (Steps{"node lokal [2] (bukan dibuat dengan new)",
                     "node lokal [2] hilang: fungsinya selesai"}));
    EXPECT_EQ(local([&](void* place) {
                  return ::new (place) Node{4, HEAD, nullptr};
              }).steps,
              (Steps{"node lokal [4] (bukan dibuat dengan new)", "[4].next = [1]",
                     "node lokal [4] hilang: fungsinya selesai"}));
}

// A node that is a local variable is the code's own while it lasts, never
// lost, though nothing points at it any more: a sentinel before HEAD, which
// temp walks from.
TEST_F(Recorder, NeverDrawsALocalNodeAsLost) {
    HEAD = node(1);
    TAIL = HEAD;
    alignas(Node) unsigned char stack[sizeof(Node)];
    trace::Operation operation("kode()", true, true);
    Node* const sentinel = ::new (static_cast<void*>(stack)) Node{0, HEAD, nullptr};
    temp = sentinel;
    temp = temp->next;
    temp = temp->next;
    sentinel->~Node();
    const trace::Trace trace = operation.finish();
    ASSERT_EQ(trace.steps,
              (Steps{"node lokal [0] (bukan dibuat dengan new)", "[0].next = [1]", "temp = [0]",
                     "baca [0].next: [1]", "temp = [1]", "baca [1].next: /", "temp = /",
                     "node lokal [0] hilang: fungsinya selesai"}));
    for (std::size_t step = 0; step + 1 < trace.steps.size(); ++step) {
        const trace::Snapshot& after = trace.snapshots.at(step).after;
        ASSERT_EQ(after.others.size(), 1U) << "step " << step + 1;
        EXPECT_EQ(after.others.front().name, "[0]");
        EXPECT_FALSE(after.others.front().lost) << "step " << step + 1;
    }
}

// Writing a link of a deleted node is a step on a deleted node and a fault,
// as reading one is.
TEST_F(Recorder, ShowsALinkWrittenOnADeletedNode) {
    Node* const a = new Node{1, nullptr, nullptr};
    Node* const b = node(2);
    HEAD = a;

    recorded([] { delete HEAD; });
    const trace::Trace trace = recorded([&] { HEAD->next = b; });
    EXPECT_EQ(trace.steps, (Steps{"[1].next = [2] (node sudah dihapus)"}));
    EXPECT_EQ(faultTexts(trace), (Steps{"node [1] dipakai setelah dihapus",
                                        "HEAD masih menunjuk node [1], yang sudah dihapus"}));
}

// Numbers start again only when no node is in play: a node deleted and
// still held keeps its number, and a new node of the same value takes the
// next one.
TEST_F(Recorder, NumbersOnWhileADeletedNodeIsHeld) {
    recorded([] { HEAD = new Node{5, nullptr, nullptr}; });
    recorded([] { delete HEAD; });
    const trace::Trace trace = recorded([&] {
        TAIL = new Node{5, nullptr, nullptr};
        made_.push_back(TAIL);
    });
    EXPECT_EQ(trace.steps, (Steps{"node baru [5#2]", "TAIL = [5#2]"}));
}

// Each step has the place the build's finder gives when the step is taken;
// a change of the pointers, seen only at the next step, has the places of
// the steps around it.
TEST_F(Recorder, GivesEachStepItsPlaceAndAPointerChangeThePlacesAroundIt) {
    static std::uint32_t next = 0;
    next = 0;
    trace::findPlacesWith([] { return ++next; });
    Node* const a = node(1);
    const trace::Trace trace = recorded([&] {
        temp = a;
        a->next = nullptr;  // place 1
        HEAD = a;
        a->prev = nullptr;  // place 2
        TAIL = a;
    });
    trace::findPlacesWith(nullptr);
    EXPECT_EQ(trace.steps,
              (Steps{"temp = [1]", "[1].next = /", "HEAD = [1]", "[1].prev = /", "TAIL = [1]"}));
    const auto places = [&] {
        std::vector<std::array<std::uint32_t, 3>> all;
        for (const trace::Place& p : trace.places) all.push_back({p.at, p.after, p.before});
        return all;
    }();
    EXPECT_EQ(places, (std::vector<std::array<std::uint32_t, 3>>{
                          {0, 0, 1}, {1, 0, 0}, {0, 1, 2}, {2, 0, 0}, {0, 2, 0}}));
}

// Output far longer than the list can account for (64 characters a node
// and 1024 more) is cut with a mark, nothing after it shown, and the
// operation stopped, named: with the trace on at once, with it off once its
// last steps are taken, or (where it takes none) a little more was printed.
TEST_F(Recorder, CutsOutputFarLongerThanTheListAndStopsTheOperation) {
    for (const bool tracing : {true, false}) {
        SCOPED_TRACE(tracing ? "trace on" : "trace off");
        std::ostringstream printed;
        std::streambuf* const before = std::cout.rdbuf(printed.rdbuf());
        const trace::Trace trace = recorded(
            [] {
                for (;;) std::cout << "Antrian ";
            },
            tracing);
        std::cout.rdbuf(before);
        EXPECT_EQ(trace.stop, "kode() dihentikan: mencetak lebih dari 1088 karakter untuk 0 node");
        EXPECT_EQ(trace.stopKind, trace::StopKind::kTooMuchOutput);
        const std::string cut = "\n[... keluaran dipotong ...]\n";
        ASSERT_EQ(printed.str().size(), 1088 + cut.size());
        EXPECT_EQ(printed.str().substr(0, 16), "Antrian Antrian ");
        EXPECT_EQ(printed.str().substr(1088), cut);
        EXPECT_TRUE(std::cout.good());
    }
}

// With the trace off, a walk stopped at the output's bound shows its last
// steps, as one stopped at any other bound does.
TEST_F(Recorder, ShowsTheLastStepsOfAWalkStoppedAtTheOutputsBound) {
    Node* const a = node(5);
    HEAD = a;
    std::ostringstream printed;
    std::streambuf* const before = std::cout.rdbuf(printed.rdbuf());
    const trace::Trace trace = recorded(
        [a] {
            for (;;) {
                std::cout << a->data << " ............................................ ";
                static_cast<void>(static_cast<Node*>(a->next));
            }
        },
        false, "tampil()");
    std::cout.rdbuf(before);
    EXPECT_EQ(trace.stop, "tampil() dihentikan: mencetak lebih dari 1152 karakter untuk 1 node");
    EXPECT_FALSE(trace.whole);
    ASSERT_FALSE(trace.steps.empty());
    EXPECT_EQ(trace.steps, Steps(trace.steps.size(), "baca [5].next: /"));
    EXPECT_EQ(printed.str().find("[... keluaran dipotong ...]"), 1153U);
}

// The lost nodes are found beside links that run in a circle.
TEST_F(Recorder, FindsTheLostNodesBesideACircle) {
    Node* const a = node(1);
    Node* const b = node(2);
    node(3);
    HEAD = a;
    a->next = b;
    b->next = a;

    EXPECT_EQ(recorded([] {}).lostNodes, (Steps{"[3]"}));
    EXPECT_TRUE(trace::walkFromHead(12).circle);
}

// The steps of src/list.cpp itself: a learner's list takes its own.
#if defined(ANTRIAN_LEARNERS_LIST)
#define SKIP_WITH_A_LEARNERS_LIST() GTEST_SKIP() << "the steps of src/list.cpp, not of this list"
#else
#define SKIP_WITH_A_LEARNERS_LIST() static_cast<void>(0)
#endif

// Each test starts a page on an empty list, so that node numbers start at 1.
class PageRun : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    // Runs `lines` and returns the page's answer to the last one.
    std::string run(std::initializer_list<const char*> lines) {
        std::string answer;
        for (const char* line : lines) answer = page_.run(line);
        return answer;
    }

private:
    explorer::Page page_;
};

// Succeeds when `parts` stand in `text` in this order, the first after
// `start`.
::testing::AssertionResult HasInOrder(const std::string& text, const std::string& start,
                                      std::initializer_list<std::string> parts) {
    std::size_t at = text.find(start);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no " << start;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) {
            return ::testing::AssertionFailure() << "missing, in this order: " << part;
        }
    }
    return ::testing::AssertionSuccess();
}

// The end of an answer with no fault and no stop.
const std::string kNoFault = R"("faults":[],"stop":null,"lastSteps":[]})";

// The JSON of a list node: its links and its step as JSON (a number, or
// null), and `flags` the values of "deleted", "lost" and "prevMismatch".
std::string node(int number, int value, const char* next, const char* prev, const char* step,
                 const char* flags = "false,false,false") {
    const std::string flag(flags);
    const std::size_t first = flag.find(',');
    const std::size_t second = flag.find(',', first + 1);
    return R"({"number":)" + std::to_string(number) + R"(,"value":)" + std::to_string(value) +
           R"(,"name":"[)" + std::to_string(value) + R"(]","next":)" + next + R"(,"prev":)" + prev +
           R"(,"step":)" + step + R"(,"deleted":)" + flag.substr(0, first) + R"(,"lost":)" +
           flag.substr(first + 1, second - first - 1) + R"(,"prevMismatch":)" +
           flag.substr(second + 1) + R"(,"numbered":false})";
}

// The JSON of a pointer to a node, or null.
std::string pointer(int number, int value) {
    return R"({"number":)" + std::to_string(number) + R"(,"value":)" + std::to_string(value) +
           R"(,"name":"[)" + std::to_string(value) + R"(]"})";
}

TEST_F(PageRun, AnswersACommandAndGivesTheListAfterIt) {
    EXPECT_EQ(
        run({"kanan 40", "kiri 7"}),
        R"({"output":"","refusal":"","tracing":false,"ended":false,"trace":null,)" + kNoFault);
    EXPECT_EQ(explorer::Page::list(),
              R"({"chain":[)" + node(2, 7, "1", "null", "0") + "," + node(1, 40, "null", "2", "1") +
                  R"(],"chainLeftOut":0,"others":[],"othersLeftOut":0,"head":)" + pointer(2, 7) +
                  R"(,"tail":)" + pointer(1, 40) + R"(,"temp":)" + pointer(2, 7) +
                  R"(,"undrawn":{},"circle":null})");
}

TEST_F(PageRun, GivesWhatTheOperationsPrint) {
    EXPECT_NE(run({"kanan 40", "kanan 12", "tampil"})
                  .find(R"("output":"Tampilan Antrian \n40  12     Head : 40 dan Tail : 12\n")"),
              std::string::npos);
    EXPECT_NE(run({"cari 12"}).find(R"("output":"Data : 12 Lokasi 1 langkah didepan HEAD\n")"),
              std::string::npos);
}

// The same refusals as the console's, the list left as it was. A line that
// is not ASCII, or holds a backslash or a control character, stays valid
// JSON, its bytes as they were.
TEST_F(PageRun, RefusesWhatTheExplorerRefuses) {
    const struct {
        std::string line;
        std::string refusal;  // as it stands in the JSON
    } cases[] = {
        {"kanan 12abc", R"(\"12abc\" bukan bilangan bulat desimal)"},
        {"tambah 5", "Perintah tidak dikenal: tambah. Ketik bantuan untuk daftar perintah."},
        {"kiri 1\x01", R"(\"1\u0001\" bukan bilangan bulat desimal)"},
        {"kiri 2\r3", "Kata berlebih setelah perintah kiri: 3"},
        {"kanan \xC3\xA9\\\"", R"(\")"
                               "\xC3\xA9"
                               R"(\\\"\" bukan bilangan bulat desimal)"},
        {"jejak nyala", "Kata berlebih setelah perintah jejak: nyala"},
        {"kanan " + std::string(251, '1'), "Baris lebih dari 256 karakter, tidak dibaca"},
    };
    run({"jejak", "kanan 1"});
    const std::string list = explorer::Page::list();
    for (const auto& c : cases) {
        const std::string answer = run({c.line.c_str()});
        EXPECT_NE(answer.find(R"("refusal":")" + c.refusal + R"(",)"), std::string::npos) << answer;
        EXPECT_NE(answer.find(R"("trace":null)"), std::string::npos) << answer;
        EXPECT_EQ(explorer::Page::list(), list) << c.line;
    }
}

// Each step of `kiri 3` on 40, 7, with what it changed and the list after
// it: the new node stands apart, new and not lost, until HEAD moves to it;
// 40's prev, written before HEAD moves, points back to the node being
// linked in before it, and is no mismatch.
TEST_F(PageRun, TracesEachStepWithTheListAfterIt) {
    SKIP_WITH_A_LEARNERS_LIST();
    const std::string answer = run({"kanan 40", "kanan 7", "jejak", "kiri 3"});
    // The page lists the steps and draws the list itself: neither is output.
    EXPECT_EQ(
        answer.rfind(R"({"output":"","refusal":"","tracing":true,"ended":false,"trace":{)", 0), 0U)
        << answer;
    const std::string chain =
        R"({"chain":[)" + node(1, 40, "2", "null", "0") + "," + node(2, 7, "null", "1", "1") + "]";
    const std::string apart = R"("others":[)" + node(3, 3, "null", "null", "null") + "]";
    const std::string linked = R"("others":[)" + node(3, 3, "1", "null", "null") + "]";
#ifdef ANTRIAN_WALK_SHOWN
    // The walk also sees the parameter stored at the function's start.
    const std::string count = R"("trace":{"count":6,"steps":[)";
    const std::string first =
        R"({"number":1,"text":"value = 3","change":{"kind":"number","name":"value","value":"3"},)";
    constexpr int shift = 1;
#else
    const std::string count = R"("trace":{"count":5,"steps":[)";
    const std::string first = R"({"number":1,)";
    constexpr int shift = 0;
#endif
    const auto number = [](int n) { return R"({"number":)" + std::to_string(n + shift) + ","; };
    EXPECT_TRUE(HasInOrder(
        answer, count,
        {
            first,
            number(1) +
                R"("text":"node baru [3]","change":{"kind":"made","node":3,"nodeName":"[3]","stack":false},"list":)" +
                chain,
            apart + R"(,"othersLeftOut":0,"head":)" + pointer(1, 40) + R"(,"tail":)" +
                pointer(2, 7) + R"(,"temp":)" + pointer(2, 7),
            number(2) + R"("text":"temp = [3]","change":{"kind":"pointers","pointers":["temp"]},)",
            R"("temp":)" + pointer(3, 3),
            number(3) +
                R"("text":"[3].next = [40]","change":{"kind":"written","node":3,"nodeName":"[3]","field":"next","target":1,"viaNull":false,"onDeleted":false},)",
            linked,
            number(4) +
                R"("text":"[40].prev = [3]","change":{"kind":"written","node":1,"nodeName":"[40]","field":"prev","target":3,"viaNull":false,"onDeleted":false},)",
            node(1, 40, "2", "3", "0"),
            number(5) +
                R"("text":"HEAD = [3]","change":{"kind":"pointers","pointers":["HEAD"]},)"
                R"("list":{"chain":[)" +
                node(3, 3, "1", "null", "0") + "," + node(1, 40, "2", "3", "1") + "," +
                node(2, 7, "null", "1", "2") + R"(],"chainLeftOut":0,"others":[],)",
            R"("lost":[]})",
        }))
        << answer;
}

#ifndef ANTRIAN_WALK_SHOWN
const char* const kEmptyAfterClear =
    R"("change":{"kind":"pointers","pointers":["HEAD","TAIL","temp"]},"list":{"chain":[],)"
    R"("chainLeftOut":0,"others":[],"othersLeftOut":0,"head":null,"tail":null,"temp":null,)"
    R"("undrawn":{},"circle":null},"lines":)";
#endif

// Each step of `hapus` on 1, 2: a link read is marked as read; a node
// deleted stays, marked, while HEAD still points at it until clear() is
// done, and with it the node after it.
TEST_F(PageRun, TracesReadsAndDeletions) {
    SKIP_WITH_A_LEARNERS_LIST();
    const std::string answer = run({"kanan 1", "kanan 2", "jejak", "hapus"});
#ifdef ANTRIAN_WALK_SHOWN
    // clear()'s own pointers are steps, each change of HEAD, TAIL and temp
    // one of its own.
    EXPECT_TRUE(HasInOrder(
        answer, R"("trace":{"count":10,"steps":[)",
        {
            R"({"number":1,"text":"node = [1]","change":{"kind":"local","name":"node","target":1},)",
            R"({"number":2,"text":"released = [1]","change":{"kind":"local","name":"released","target":1},)",
            R"({"number":3,"text":"node = [1].next: [2]","change":{"kind":"local","name":"node","target":2,)"
            R"("read":{"node":1,"field":"next"}},)",
            R"({"number":4,"text":"hapus node [1]","change":{"kind":"deleted","node":1,"nodeName":"[1]","stack":false,"onDeleted":false},"list":{"chain":[)" +
                node(1, 1, "2", "null", "null", "true,false,false") + "," +
                node(2, 2, "null", "1", "null") + R"(],"chainLeftOut":0,"others":[],)",
            R"("head":)" + pointer(1, 1),
            R"("locals":[{"name":"node","to":)" + pointer(2, 2) + R"(},{"name":"released","to":)" +
                pointer(1, 1) + "}]",
            R"({"number":7,"text":"hapus node [2]","change":{"kind":"deleted","node":2,"nodeName":"[2]","stack":false,"onDeleted":false},"list":{"chain":[)" +
                node(1, 1, "2", "null", "null", "true,false,false") + "," +
                node(2, 2, "null", "1", "null", "true,false,false") + "]",
            R"({"number":8,"text":"HEAD = /","change":{"kind":"pointers","pointers":["HEAD"]},)",
            R"({"number":9,"text":"TAIL = /","change":{"kind":"pointers","pointers":["TAIL"]},)",
            // clear() has not returned: `released` still points at 2,
            // deleted; 1, at which only 2's prev points, is not drawn.
            R"({"number":10,"text":"temp = /","change":{"kind":"pointers","pointers":["temp"]},)"
            R"("list":{"chain":[],"chainLeftOut":0,"others":[)" +
                node(2, 2, "null", "1", "null", "true,false,false") +
                R"(],"othersLeftOut":0,"head":null,"tail":null,"temp":null,)"
                R"("locals":[{"name":"node","to":null},{"name":"released","to":)" +
                pointer(2, 2) + "}],",
        }))
        << answer;
#else
    EXPECT_TRUE(HasInOrder(
        answer, R"("trace":{"count":5,"steps":[)",
        {
            R"({"number":1,"text":"baca [1].next: [2]","change":{"kind":"read","node":1,"nodeName":"[1]","field":"next","target":2,"viaNull":false,"onDeleted":false,"unwritten":false},)",
            R"({"number":2,"text":"hapus node [1]","change":{"kind":"deleted","node":1,"nodeName":"[1]","stack":false,"onDeleted":false},"list":{"chain":[)" +
                node(1, 1, "2", "null", "null", "true,false,false") + "," +
                node(2, 2, "null", "1", "null") + R"(],"chainLeftOut":0,"others":[],)",
            R"("head":)" + pointer(1, 1),
            R"({"number":4,"text":"hapus node [2]","change":{"kind":"deleted","node":2,"nodeName":"[2]","stack":false,"onDeleted":false},"list":{"chain":[)" +
                node(1, 1, "2", "null", "null", "true,false,false") + "," +
                node(2, 2, "null", "1", "null", "true,false,false") + "]",
            R"({"number":5,"text":"HEAD = /, TAIL = /, temp = /",)",
            kEmptyAfterClear,
        }))
        << answer;
#endif
}

// A learner's kind of fault, made by hand between two commands: 12 cut off
// from HEAD's chain, and 40's prev pointing at it, which does not point
// back, as 12's prev points at 40, which does not point on to it. After an
// operation, a node HEAD does not reach is lost.
TEST_F(PageRun, MarksLostNodesAndPrevsThatDoNotPointBack) {
    run({"kanan 40", "kanan 12", "kiri 7"});
    Node* const forty = HEAD->next;
    Node* const twelve = forty->next;
    forty->next = nullptr;
    forty->prev = twelve;
    EXPECT_EQ(explorer::Page::list(), R"({"chain":[)" + node(3, 7, "1", "null", "0") + "," +
                                          node(1, 40, "null", "2", "1", "false,false,true") +
                                          R"(],"chainLeftOut":0,"others":[)" +
                                          node(2, 12, "null", "1", "null", "false,true,true") +
                                          R"(],"othersLeftOut":0,"head":)" + pointer(3, 7) +
                                          R"(,"tail":)" + pointer(2, 12) + R"(,"temp":)" +
                                          pointer(3, 7) + R"(,"undrawn":{},"circle":null})");
    forty->next = twelve;
    forty->prev = HEAD;
}

// A link never written (the pattern a learner's `new Node` leaves) is sent
// as "?", never as a number.
TEST_F(PageRun, SendsALinkNeverWrittenAsAQuestionMark) {
    run({"kanan 40"});
    HEAD->next = trace::unwrittenLink();
    const std::string answer = explorer::Page::list();
    HEAD->next = nullptr;
    EXPECT_NE(answer.find(R"("next":"?")"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("4294967295"), std::string::npos) << answer;
}

// Of 20 nodes, the first 6 and the last 6, with the names of the nodes
// their links lead to among those left out; a list sound across the gap
// has no prev that does not point back.
TEST_F(PageRun, ShowsBothEndsOfALongList) {
    for (int i = 1; i <= 20; ++i) run({("kanan " + std::to_string(i)).c_str()});
    const std::string answer = explorer::Page::list();

    EXPECT_NE(answer.find(node(6, 6, "7", "5", "5") + "," + node(15, 15, "16", "14", "14")),
              std::string::npos)
        << answer;
    EXPECT_NE(answer.find(R"("chainLeftOut":8,)"), std::string::npos);
    EXPECT_NE(answer.find(R"("undrawn":{"7":"[7]","14":"[14]"},"circle":null})"), std::string::npos)
        << answer;
    EXPECT_EQ(answer.find(R"("prevMismatch":true)"), std::string::npos);
}

// Node numbers count from the last time the list was empty, with the trace
// on or off in between.
TEST_F(PageRun, NumbersNodesFromTheLastTimeTheListWasEmpty) {
    SKIP_WITH_A_LEARNERS_LIST();
    run({"kanan 5", "hapus", "jejak", "kanan 5"});
    EXPECT_TRUE(HasInOrder(run({"kanan 5"}), R"("steps":[)",
                           {R"("text":"node baru [5#2]")", R"("text":"baca [5#1].next: /")"}));
}

TEST_F(PageRun, KeluarDeletesEveryNodeAndStartsAgain) {
    EXPECT_EQ(run({"jejak", "kanan 1", "keluar"}),
              R"({"output":"","refusal":"","tracing":false,"ended":true,"trace":null,)" + kNoFault);
    EXPECT_EQ(explorer::Page::list(),
              R"({"chain":[],"chainLeftOut":0,"others":[],"othersLeftOut":0,)"
              R"("head":null,"tail":null,"temp":null,"undrawn":{},"circle":null})");
}

// Memory running out for a node: the line is refused with the console's
// message, and the list is as it was, with the trace on or off.
TEST_F(PageRun, RefusesACommandWhenMemoryRunsOut) {
    for (const char* line : {"kanan 5", "kiri 5"}) {
        run({"kanan 1"});
        const std::string list = explorer::Page::list();
        failNextAllocationOf(sizeof(Node));
        EXPECT_EQ(run({line}),
                  R"({"output":"","refusal":"Memori tidak cukup untuk menambah data ke Antrian",)"
                  R"("tracing":false,"ended":false,"trace":null,)" +
                      kNoFault);
        EXPECT_EQ(explorer::Page::list(), list) << line;
        clear();
    }
    run({"jejak"});
    failNextAllocationOf(sizeof(Node));
    EXPECT_NE(run({"kanan 5"}).find(R"("refusal":"Memori tidak cukup)"), std::string::npos);
    EXPECT_EQ(HEAD, nullptr);
}

}  // namespace
