// The explorer's own code, natively: its listing of a trace, for what the
// list's own code cannot make happen (three pointers changed together under
// names too long for one line, lost nodes), and its interface for the web
// page. (Whole traces of the real operations are checked by the explorer's
// command scripts, and the page itself in a browser.)

#include <initializer_list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "explorer/commands.h"
#include "explorer/page.h"
#include "list.h"
#include "trace/trace.h"

namespace {

std::string listed(const trace::Trace& trace) {
    std::ostringstream out;
    explorer::printTrace(out, trace);
    return out.str();
}

TEST(TraceListing, BreaksAStepTooLongForEightyColumnsAfterAComma) {
    const trace::Trace trace{
        {"node baru [-2147483648#100]",
         "HEAD = [-2147483648#100], TAIL = [-2147483648#100], temp = [-2147483648#100]"},
        {},
        {}};

    EXPECT_EQ(listed(trace),
              "  1. node baru [-2147483648#100]\n"
              "  2. HEAD = [-2147483648#100], TAIL = [-2147483648#100],\n"
              "     temp = [-2147483648#100]\n");
}

TEST(TraceListing, NamesEachLostNodeAfterTheSteps) {
    const trace::Trace trace{{"HEAD = [10]"}, {"[40]", "[12]"}, {}};

    EXPECT_EQ(listed(trace),
              "  1. HEAD = [10]\n"
              "  ! node [40] tidak terjangkau lagi dari HEAD\n"
              "  ! node [12] tidak terjangkau lagi dari HEAD\n");
}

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

// The JSON of a list node.
std::string node(int number, int value, const char* next, const char* prev, const char* step) {
    return R"({"number":)" + std::to_string(number) + R"(,"value":)" + std::to_string(value) +
           R"(,"name":"[)" + std::to_string(value) + R"(]","next":)" + next + R"(,"prev":)" + prev +
           R"(,"step":)" + step + "}";
}

TEST_F(PageRun, AnswersACommandAndGivesTheListAfterIt) {
    EXPECT_EQ(run({"kanan 40", "kiri 7"}),
              R"({"output":"","refusal":"","tracing":false,"ended":false,"trace":null})");
    EXPECT_EQ(explorer::Page::list(),
              R"({"reached":[)" + node(2, 7, "1", "null", "0") + "," +
                  node(1, 40, "null", "2", "1") +
                  R"(],"reachedLeftOut":0,"others":[],"othersLeftOut":0,)"
                  R"("head":{"number":2,"value":7},"tail":{"number":1,"value":40},)"
                  R"("temp":{"number":2,"value":7}})");
}

TEST_F(PageRun, GivesWhatTheOperationsPrint) {
    EXPECT_NE(run({"kanan 40", "kanan 12", "tampil"})
                  .find(R"("output":"Tampilan Antrian \n40  12     Head : 40 dan Tail : 12\n")"),
              std::string::npos);
    EXPECT_NE(run({"cari 12"}).find(R"("output":"Data : 12 Lokasi 1 langkah didepan HEAD\n")"),
              std::string::npos);
}

// The same refusals as the console's, the list left as it was.
TEST_F(PageRun, RefusesWhatTheExplorerRefuses) {
    const struct {
        std::string line;
        std::string refusal;  // as it stands in the JSON
    } cases[] = {
        {"kanan 12abc", R"(\"12abc\" bukan bilangan bulat desimal)"},
        {"tambah 5", "Perintah tidak dikenal: tambah. Ketik bantuan untuk daftar perintah."},
        {"kiri 1\x01", R"(\"1\u0001\" bukan bilangan bulat desimal)"},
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

// Each step of `kiri 3` on 40, 7, with the list after it: the new node
// stands apart, unreached, until HEAD moves to it.
TEST_F(PageRun, TracesEachStepWithTheListAfterIt) {
    const std::string answer = run({"kanan 40", "kanan 7", "jejak", "kiri 3"});
    const std::string apart = R"("others":[)" + node(3, 3, "null", "null", "null") + "]";
    const std::string linked = R"("others":[)" + node(3, 3, "1", "null", "null") + "]";
    EXPECT_TRUE(HasInOrder(
        answer, R"("trace":{"count":5,"steps":[)",
        {
            R"({"number":1,"text":"node baru [3]","link":null,)",
            apart + R"(,"othersLeftOut":0,"head":{"number":1,"value":40},)"
                    R"("tail":{"number":2,"value":7},"temp":{"number":2,"value":7}})",
            R"({"number":2,"text":"temp = [3]","link":null,)",
            apart + R"(,"othersLeftOut":0,"head":{"number":1,"value":40},)"
                    R"("tail":{"number":2,"value":7},"temp":{"number":3,"value":3}})",
            R"({"number":3,"text":"[3].next = [40]","link":{"node":3,"field":"next","written":true},)",
            linked,
            R"({"number":4,"text":"[40].prev = [3]","link":{"node":1,"field":"prev","written":true},)",
            node(1, 40, "2", "3", "0"),
            R"({"number":5,"text":"HEAD = [3]","link":null,"list":{"reached":[)" +
                node(3, 3, "1", "null", "0") + "," + node(1, 40, "2", "3", "1") + "," +
                node(2, 7, "null", "1", "2") + R"(],"reachedLeftOut":0,"others":[],)",
            R"("lost":[]})",
        }))
        << answer;
}

// Each step of `hapus` on 1, 2: a link read stands out as read; a node
// deleted is gone from the list after its step, while HEAD still points at
// it until clear() is done.
TEST_F(PageRun, TracesReadsAndDeletions) {
    const std::string answer = run({"kanan 1", "kanan 2", "jejak", "hapus"});
    EXPECT_TRUE(HasInOrder(
        answer, R"("trace":{"count":5,"steps":[)",
        {
            R"({"number":1,"text":"baca [1].next -> [2]","link":{"node":1,"field":"next","written":false},)",
            R"({"number":2,"text":"hapus node [1]","link":null,"list":{"reached":[],"reachedLeftOut":0,)"
            R"("others":[)" +
                node(2, 2, "null", "1", "null") +
                R"(],"othersLeftOut":0,"head":{"number":1,"value":1},)",
            R"({"number":5,"text":"HEAD = /, TAIL = /, temp = /","link":null,"list":{"reached":[],)"
            R"("reachedLeftOut":0,"others":[],"othersLeftOut":0,"head":null,"tail":null,"temp":null}})",
        }))
        << answer;
}

TEST_F(PageRun, ShowsBothEndsOfALongList) {
    for (int i = 1; i <= 20; ++i) run({("kanan " + std::to_string(i)).c_str()});
    const std::string answer = explorer::Page::list();

    EXPECT_NE(answer.find(node(6, 6, "7", "5", "5") + "," + node(15, 15, "16", "14", "14")),
              std::string::npos)
        << answer;
    EXPECT_NE(answer.find(R"("reachedLeftOut":8,)"), std::string::npos);
}

TEST_F(PageRun, KeluarDeletesEveryNodeAndStartsAgain) {
    EXPECT_EQ(run({"jejak", "kanan 1", "keluar"}),
              R"({"output":"","refusal":"","tracing":false,"ended":true,"trace":null})");
    EXPECT_EQ(explorer::Page::list(),
              R"({"reached":[],"reachedLeftOut":0,"others":[],"othersLeftOut":0,)"
              R"("head":null,"tail":null,"temp":null})");
}

}  // namespace
