// The walk, natively, where the build shows it (Clang on 64-bit Linux): the
// locals of src/list.cpp's own functions as the program's DWARF gives them,
// each function's exactly, and in the page's answer each local drawn only
// while it lives, with what the code wrote last seen at the last step.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/page.h"
#include "list.h"
#include "trace/lines.h"
#include "trace/trace.h"
#include "trace/variables.h"

namespace {

// The names of the variables of the list's function at `code`, parameters
// first, as the recorder reads them.
std::vector<std::string> localsOf(void (*code)()) {
    const trace::Function* const function =
        trace::functionAt(reinterpret_cast<std::uintptr_t>(code));
    std::vector<std::string> names;
    if (function == nullptr) return names;
    for (const trace::Variable& variable : function->variables) names.push_back(variable.name);
    return names;
}
std::vector<std::string> localsOf(void (*code)(std::int32_t)) {
    return localsOf(reinterpret_cast<void (*)()>(code));  // only its address is read
}

// The variable `name` of the list's function at `code`.
trace::Variable variableOf(void (*code)(), const std::string& name) {
    const trace::Function* const function =
        trace::functionAt(reinterpret_cast<std::uintptr_t>(code));
    if (function != nullptr) {
        for (const trace::Variable& variable : function->variables) {
            if (variable.name == name) return variable;
        }
    }
    return {};
}

using Names = std::vector<std::string>;

TEST(ListLocals, AreEachFunctionsOwnAndNoMore) {
    EXPECT_EQ(localsOf(insertKANAN), (Names{"value", "last"}));
    EXPECT_EQ(localsOf(insertKIRI), (Names{"value"}));
    EXPECT_EQ(localsOf(clear), (Names{"node", "released"}));
    EXPECT_EQ(localsOf(tampil), (Names{"node"}));
    EXPECT_EQ(localsOf(cariDLL), (Names{"value", "langkah", "ketemu", "node"}));
}

// clear()'s `released` is declared in its loop's body, `node` in the
// function's; tampil's `node` in its `for` (lines 79 and 80).
TEST(ListLocals, KnowTheLinesOfTheirBlock) {
    const trace::Variable released = variableOf(clear, "released");
    EXPECT_EQ(released.firstLine, 61U);
    EXPECT_EQ(released.lastLine, 63U);
    const trace::Variable node = variableOf(clear, "node");
    EXPECT_EQ(node.firstLine, 0U);
    EXPECT_EQ(node.lastLine, 0U);
    const trace::Variable walking = variableOf(tampil, "node");
    EXPECT_EQ(walking.firstLine, 79U);
    EXPECT_EQ(walking.lastLine, 80U);
}

// The page's answers, each step with its line, on a list that starts empty.
class PageWalk : public ::testing::Test {
protected:
    void SetUp() override {
        trace::findPlacesWith(trace::lineFinder());
        clear();
    }
    void TearDown() override {
        clear();
        trace::findPlacesWith(nullptr);
    }

    // Runs `lines` and returns the page's answer to the last one.
    std::string run(std::initializer_list<const char*> lines) {
        std::string answer;
        for (const char* line : lines) answer = page_.run(line);
        return answer;
    }

private:
    explorer::Page page_;
};

// The JSON of step `number` of `answer`, up to the next one.
std::string stepOf(const std::string& answer, int number) {
    const auto start = [](int n) { return R"({"number":)" + std::to_string(n) + R"(,"text":)"; };
    const std::size_t at = answer.find(start(number));
    if (at == std::string::npos) return "";
    const std::size_t end = answer.find(start(number + 1), at);
    return answer.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// After clear()'s loop, `released` is gone: its block has ended, though its
// function has not returned.
TEST_F(PageWalk, DrawsALocalOnlyWhileItsBlockRuns) {
    const std::string answer = run({"kanan 1", "kanan 2", "jejak", "hapus"});
    const std::string deleting = stepOf(answer, 7);
    EXPECT_NE(deleting.find(R"("text":"hapus node [2]")"), std::string::npos) << answer;
    EXPECT_NE(deleting.find(R"({"name":"released","to":)"), std::string::npos) << deleting;
    const std::string after = stepOf(answer, 8);
    EXPECT_NE(after.find(R"("text":"HEAD = /")"), std::string::npos) << answer;
    EXPECT_NE(after.find(R"("locals":[{"name":"node","to":null}])"), std::string::npos) << after;
}

// A search's steps: the comparisons of each node's value, and each change
// of its count and its flag, at their lines; the last, `ketemu = true`,
// shows in Variabel at the step itself.
TEST_F(PageWalk, ShowsEachComparisonAndEachCountOfASearch) {
    const std::string answer = run({"kanan 5", "kanan 7", "jejak", "cari 7"});
    const std::vector<std::pair<const char*, int>> steps = {
        {"value = 7", 85},
        {"langkah = 0", 86},
        {"ketemu = false", 87},
        {"node = [5]", 93},
        {"[5].data == 7 ? tidak", 94},
        {"langkah = 1", 104},
        {"node = [5].next: [7]", 93},
        {"[7].data == 7 ? ya", 94},
        {"ketemu = true", 95},
    };
    EXPECT_NE(answer.find(R"("count":9,)"), std::string::npos) << answer;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string step = stepOf(answer, static_cast<int>(i) + 1);
        EXPECT_NE(step.find(std::string(R"("text":")") + steps[i].first + "\""), std::string::npos)
            << step;
        EXPECT_NE(step.find(R"("lines":{"at":)" + std::to_string(steps[i].second) + ","),
                  std::string::npos)
            << step;
    }
    const std::string last = stepOf(answer, 9);
    EXPECT_NE(last.find(R"("change":{"kind":"number","name":"ketemu","value":"true"})"),
              std::string::npos)
        << last;
    EXPECT_NE(last.find(R"({"name":"ketemu","value":"true","changed":true})"), std::string::npos)
        << last;
    EXPECT_NE(
        stepOf(answer, 5).find(
            R"("change":{"kind":"compare","node":1,"nodeName":"[5]","value":5,"compared":7,"equal":false,"onDeleted":false})"),
        std::string::npos)
        << answer;
}

}  // namespace
