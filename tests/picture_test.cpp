// The drawing of the list, byte for byte, and the README's pictures, which
// must be exactly what the drawing shows after the demonstration's stages.

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"
#include "list_checks.h"
#include "picture.h"

namespace {

// A drawing written as a raw string that starts on the line after R"(.
std::string drawing(const char* text) {
    return std::string(text).substr(1);
}

std::string drawn() {
    std::ostringstream out;
    gambar(out);
    return out.str();
}

struct PictureCase {
    const char* name;
    Values list;       // appended with insertKANAN, left to right
    void (*change)();  // done to the nodes after that, or null
    std::string expected;
};

// Breaks the links of the list 1, 2, 3 three ways: HEAD's prev points to
// the last node, the second node's prev is null, and TAIL points to a node
// outside the list.
void breakLinks() {
    static Node outside{0, nullptr, nullptr};
    HEAD->prev = TAIL;
    HEAD->next->prev = nullptr;
    TAIL = &outside;
}

// The node `steps` links along `next` from HEAD.
Node* nodeAt(int steps) {
    Node* node = HEAD;
    for (int i = 0; i < steps; ++i) node = node->next;
    return node;
}

// A prev that is not null but points past the node before: the third of 1,
// 2, 3 points back to the first.
void thirdPointsBackToFirst() {
    nodeAt(2)->prev = HEAD;
}

// The first node of a continued row (the fifth of seven) has no prev.
void fifthLosesItsPrev() {
    nodeAt(4)->prev = nullptr;
}

// The first node after the gap of a long list (step 14 of 20) has no prev.
void firstAfterTheGapLosesItsPrev() {
    nodeAt(14)->prev = nullptr;
}

Values multiplesOf3(int count) {
    Values values;
    for (int i = 0; i < count; ++i) values.push_back(3 * i);
    return values;
}

// 1 to 12, then 1000: the widest value is among the last six.
Values widestAtTheEnd() {
    Values values;
    for (int i = 1; i <= 12; ++i) values.push_back(i);
    values.push_back(1000);
    return values;
}

const PictureCase kCases[] = {
    {"Empty", {}, nullptr, "HEAD ---> /   TAIL ---> /   (Antrian kosong)\n"},
    {"OneNode", {9}, nullptr, drawing(R"(
     HEAD TAIL
         |
         v
      +----+
      |  9 | ---> /
/ <-- |    |
      +----+
langkah  0
)")},
    {"DemonstrationsSixNodes", {55, 33, 10, 40, 12, 22}, nullptr, drawing(R"(
       HEAD                                                        TAIL
         |                                                           |
         v                                                           v
      +----+      +----+      +----+      +----+      +----+      +----+
      | 55 | ---> | 33 | ---> | 10 | ---> | 40 | ---> | 12 | ---> | 22 | ---> /
/ <-- |    | <--- |    | <--- |    | <--- |    | <--- |    | <--- |    |
      +----+      +----+      +----+      +----+      +----+      +----+
langkah  0           1           2           3           4           5
)")},
    {"WideValuesWrapOntoRows", {INT32_MIN, INT32_MAX, 0, 5}, nullptr, drawing(R"(
           HEAD
             |
             v
      +-------------+      +-------------+
      | -2147483648 | ---> |  2147483647 | --->
/ <-- |             | <--- |             |
      +-------------+      +-------------+
langkah      0                    1

                                TAIL
                                  |
                                  v
      +-------------+      +-------------+
 ---> |           0 | ---> |           5 | ---> /
 <--- |             | <--- |             |
      +-------------+      +-------------+
langkah      2                    3
)")},
    {"LongListShowsBothEnds", multiplesOf3(20), nullptr, drawing(R"(
       HEAD
         |
         v
      +----+      +----+      +----+      +----+      +----+      +----+
      |  0 | ---> |  3 | ---> |  6 | ---> |  9 | ---> | 12 | ---> | 15 | --->
/ <-- |    | <--- |    | <--- |    | <--- |    | <--- |    | <--- |    |
      +----+      +----+      +----+      +----+      +----+      +----+
langkah  0           1           2           3           4           5

      ... 8 node tidak digambar ...

                                                                   TAIL
                                                                     |
                                                                     v
      +----+      +----+      +----+      +----+      +----+      +----+
 ---> | 42 | ---> | 45 | ---> | 48 | ---> | 51 | ---> | 54 | ---> | 57 | ---> /
 <--- |    | <--- |    | <--- |    | <--- |    | <--- |    | <--- |    |
      +----+      +----+      +----+      +----+      +----+      +----+
langkah  14          15          16          17          18          19
)")},
    // The widest value is among the last six, after the gap: every box is as
    // wide as that value.
    {"WidthIsTheWidestOfAllDrawn", widestAtTheEnd(), nullptr, drawing(R"(
        HEAD
          |
          v
      +------+      +------+      +------+
      |    1 | ---> |    2 | ---> |    3 | --->
/ <-- |      | <--- |      | <--- |      |
      +------+      +------+      +------+
langkah   0             1             2

      +------+      +------+      +------+
 ---> |    4 | ---> |    5 | ---> |    6 | --->
 <--- |      | <--- |      | <--- |      |
      +------+      +------+      +------+
langkah   3             4             5

      ... 1 node tidak digambar ...

      +------+      +------+      +------+
 ---> |    8 | ---> |    9 | ---> |   10 | --->
 <--- |      | <--- |      | <--- |      |
      +------+      +------+      +------+
langkah   7             8             9

                                    TAIL
                                      |
                                      v
      +------+      +------+      +------+
 ---> |   11 | ---> |   12 | ---> | 1000 | ---> /
 <--- |      | <--- |      | <--- |      |
      +------+      +------+      +------+
langkah   10            11            12
)")},
    // The links are drawn as they are found, not as they should be.
    {"BrokenLinksAreDrawnAsFound", {1, 2, 3}, breakLinks, drawing(R"(
       HEAD
         |
         v
      +----+      +----+      +----+
      |  1 | ---> |  2 | ---> |  3 | ---> /
? <-- |    |  ?   |    | <--- |    |
      +----+      +----+      +----+
langkah  0           1           2
TAIL tidak menunjuk node mana pun di gambar ini
)")},
    {"PrevPointingPastTheNodeBeforeIsBroken", {1, 2, 3}, thirdPointsBackToFirst, drawing(R"(
       HEAD                    TAIL
         |                       |
         v                       v
      +----+      +----+      +----+
      |  1 | ---> |  2 | ---> |  3 | ---> /
/ <-- |    | <--- |    |  ?   |    |
      +----+      +----+      +----+
langkah  0           1           2
)")},
    {"BrokenPrevAtTheStartOfARow", {1, 2, 3, 4, 5, 6, 7}, fifthLosesItsPrev, drawing(R"(
       HEAD
         |
         v
      +----+      +----+      +----+      +----+
      |  1 | ---> |  2 | ---> |  3 | ---> |  4 | --->
/ <-- |    | <--- |    | <--- |    | <--- |    |
      +----+      +----+      +----+      +----+
langkah  0           1           2           3

                               TAIL
                                 |
                                 v
      +----+      +----+      +----+
 ---> |  5 | ---> |  6 | ---> |  7 | ---> /
  ?   |    | <--- |    | <--- |    |
      +----+      +----+      +----+
langkah  4           5           6
)")},
    {"BrokenPrevAfterTheGap", multiplesOf3(20), firstAfterTheGapLosesItsPrev, drawing(R"(
       HEAD
         |
         v
      +----+      +----+      +----+      +----+      +----+      +----+
      |  0 | ---> |  3 | ---> |  6 | ---> |  9 | ---> | 12 | ---> | 15 | --->
/ <-- |    | <--- |    | <--- |    | <--- |    | <--- |    | <--- |    |
      +----+      +----+      +----+      +----+      +----+      +----+
langkah  0           1           2           3           4           5

      ... 8 node tidak digambar ...

                                                                   TAIL
                                                                     |
                                                                     v
      +----+      +----+      +----+      +----+      +----+      +----+
 ---> | 42 | ---> | 45 | ---> | 48 | ---> | 51 | ---> | 54 | ---> | 57 | ---> /
  ?   |    | <--- |    | <--- |    | <--- |    | <--- |    | <--- |    |
      +----+      +----+      +----+      +----+      +----+      +----+
langkah  14          15          16          17          18          19
)")},
};

// A case as a failure names it: its list.
void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name << ", the list " << ::testing::PrintToString(c.list);
}

class Picture : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override {
        calling("clear()");
        clear();
    }
    // A list whose links were broken on purpose is deleted here, node by
    // node: the list's clear() is asked only to delete a list that keeps
    // list.h's invariants.
    void TearDown() override {
        if (broken_.empty()) {
            calling("clear()");
            clear();
            return;
        }
        for (Node* node : broken_) delete node;
        HEAD = nullptr;
        TAIL = nullptr;
        temp = nullptr;
    }

    // Breaks the links with `change`, having noted the nodes to delete.
    void breakWith(void (*change)()) {
        for (Node* node = HEAD; node != nullptr; node = node->next) broken_.push_back(node);
        change();
    }

private:
    std::vector<Node*> broken_;
};

TEST_P(Picture, DrawsTheNodesAsTheyAre) {
    const PictureCase& c = GetParam();
    ASSERT_TRUE(AppendChecked(c.list));
    if (c.change != nullptr) breakWith(c.change);

    EXPECT_EQ(drawn(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, Picture, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// How many boxes each row of the drawing holds, read from the top border
// of each row (a row has a top and a bottom border).
std::vector<std::size_t> boxesPerRow(const std::string& drawing) {
    std::vector<std::size_t> rows;
    std::istringstream lines(drawing);
    bool top = true;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] != '+') continue;
        if (top) {
            std::size_t boxes = 0;
            for (std::size_t at = line.find("+-"); at != std::string::npos;
                 at = line.find("+-", at + 1)) {
                ++boxes;
            }
            rows.push_back(boxes);
        }
        top = !top;
    }
    return rows;
}

struct RowsCase {
    const char* name;
    Values list;
    std::vector<std::size_t> boxesPerRow;
};

Values repeated(std::int32_t value, int count) {
    Values values;
    values.assign(static_cast<std::size_t>(count), value);
    return values;
}

// When the boxes need more than one row, no two rows differ by more than one
// box, and the longer rows come first. Values of 9 to 11 characters fit 3
// boxes to a row, of 5 to 8 characters 4, of up to 2 characters 6.
const RowsCase kRowsCases[] = {
    {"SixNarrowInOneRow", repeated(7, 6), {6}},
    {"SevenNarrow", repeated(7, 7), {4, 3}},
    {"SevenOfElevenCharacters",
     {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN},
     {3, 2, 2}},
    {"SevenOfNineCharacters", repeated(123456789, 7), {3, 2, 2}},
    {"TenOfFiveCharacters", repeated(12345, 10), {4, 3, 3}},
    {"TenOfEightCharacters", repeated(-1234567, 10), {4, 3, 3}},
    {"TenOfElevenCharacters", repeated(INT32_MIN, 10), {3, 3, 2, 2}},
    // Beyond 12 nodes each end is shared out on its own: 6 as 3 and 3.
    {"BothEndsOfALongList", repeated(INT32_MIN, 13), {3, 3, 3, 3}},
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name << ", the list " << ::testing::PrintToString(c.list);
}

class Rows : public ::testing::TestWithParam<RowsCase> {
protected:
    void SetUp() override {
        calling("clear()");
        clear();
    }
    void TearDown() override {
        calling("clear()");
        clear();
    }
};

TEST_P(Rows, AreSharedOutEvenlyLongerFirst) {
    const RowsCase& c = GetParam();
    ASSERT_TRUE(AppendChecked(c.list));

    EXPECT_EQ(boxesPerRow(drawn()), c.boxesPerRow) << drawn();
}

INSTANTIATE_TEST_SUITE_P(Lists, Rows, ::testing::ValuesIn(kRowsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The ```text blocks of the README's section "The list, stage by stage", in
// order.
std::vector<std::string> readmeStagePictures() {
    std::ifstream readme(ANTRIAN_README);
    std::vector<std::string> pictures;
    bool inSection = false;
    bool inPicture = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## The list, stage by stage";
        if (!inSection) continue;
        if (inPicture && line == "```") {
            inPicture = false;
        } else if (inPicture) {
            pictures.back() += line + "\n";
        } else if (line == "```text") {
            inPicture = true;
            pictures.emplace_back();
        }
    }
    return pictures;
}

// The README shows the list after each stage of the demonstration; those
// pictures must be the drawing itself, so that they cannot drift from it.
TEST(ReadmePictures, AreTheDrawingsOfTheDemonstrationsStages) {
    clear();
    const std::vector<std::string> pictures = readmeStagePictures();
    ASSERT_EQ(pictures.size(), 2U) << "in " << ANTRIAN_README;

    ASSERT_TRUE(AppendChecked({40, 12, 22}));
    EXPECT_EQ(pictures[0], drawn());
    insertKIRI(10);
    insertKIRI(33);
    insertKIRI(55);
    EXPECT_EQ(pictures[1], drawn());
    clear();
}

}  // namespace
