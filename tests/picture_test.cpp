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

Values multiplesOf3(int count) {
    Values values;
    for (int i = 0; i < count; ++i) values.push_back(3 * i);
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
};

class Picture : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
};

TEST_P(Picture, DrawsTheNodesAsTheyAre) {
    const PictureCase& c = GetParam();
    ASSERT_TRUE(AppendChecked(c.list));
    if (c.change != nullptr) c.change();

    EXPECT_EQ(drawn(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, Picture, ::testing::ValuesIn(kCases),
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
