// The list's links: every test checks the whole chain in both directions.

#include <gtest/gtest.h>

#include "list.h"
#include "list_checks.h"

namespace {

class ListLinks : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
};

TEST_F(ListLinks, DemonstrationBuildsFromBothEnds) {
    insertKANAN(40);
    insertKANAN(12);
    insertKANAN(22);
    EXPECT_TRUE(IsLinkedAs({40, 12, 22}));

    insertKIRI(10);
    insertKIRI(33);
    insertKIRI(55);
    EXPECT_TRUE(IsLinkedAs({55, 33, 10, 40, 12, 22}));
    EXPECT_EQ(HEAD->data, 55);
    EXPECT_EQ(TAIL->data, 22);
}

TEST_F(ListLinks, FirstNodeIsBothHeadAndTail) {
    for (auto insert : {insertKANAN, insertKIRI}) {
        clear();
        insert(7);
        EXPECT_TRUE(IsLinkedAs({7}));
        EXPECT_EQ(HEAD, TAIL);
        EXPECT_EQ(temp, HEAD);
    }
}

TEST_F(ListLinks, AlternatingEndsKeepHeadAndTailCurrent) {
    insertKIRI(2);  // left insertion into an empty list sets TAIL too
    insertKANAN(3);
    EXPECT_EQ(temp, TAIL);
    insertKIRI(1);
    EXPECT_EQ(temp, HEAD);
    insertKANAN(4);
    insertKIRI(0);
    EXPECT_TRUE(IsLinkedAs({0, 1, 2, 3, 4}));
}

TEST_F(ListLinks, EqualValuesGetNodesOfTheirOwn) {
    insertKANAN(8);
    insertKANAN(8);
    insertKIRI(8);
    EXPECT_TRUE(IsLinkedAs({8, 8, 8}));
    EXPECT_NE(HEAD, HEAD->next);
    EXPECT_NE(HEAD->next, TAIL);
}

TEST_F(ListLinks, ClearEmptiesTheListAndLeavesNoDanglingPointer) {
    clear();  // on an empty list: nothing to release
    EXPECT_TRUE(IsLinkedAs({}));

    insertKANAN(1);
    insertKIRI(0);
    clear();
    EXPECT_EQ(HEAD, nullptr);
    EXPECT_EQ(TAIL, nullptr);
    EXPECT_EQ(temp, nullptr);

    insertKIRI(5);  // a new list after clear
    EXPECT_TRUE(IsLinkedAs({5}));
    EXPECT_EQ(HEAD, TAIL);
}

}  // namespace
