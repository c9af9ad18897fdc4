// The list's links: every test checks the whole chain in both directions,
// after every insertion that a later append would have to walk past.

#include <gtest/gtest.h>

#include "list.h"
#include "list_checks.h"

namespace {

class ListLinks : public ::testing::Test {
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

TEST_F(ListLinks, DemonstrationBuildsFromBothEnds) {
    ASSERT_TRUE(AppendChecked({40, 12, 22}));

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
        ASSERT_TRUE(IsLinkedAs({7}));
        EXPECT_EQ(HEAD, TAIL);
        EXPECT_EQ(temp, HEAD);
    }
}

TEST_F(ListLinks, AlternatingEndsKeepHeadAndTailCurrent) {
    insertKIRI(2);  // left insertion into an empty list sets TAIL too
    ASSERT_TRUE(IsLinkedAs({2}));
    ASSERT_TRUE(AppendChecked({3}, {2}));
    EXPECT_EQ(temp, TAIL);
    insertKIRI(1);
    ASSERT_TRUE(IsLinkedAs({1, 2, 3}));
    EXPECT_EQ(temp, HEAD);
    ASSERT_TRUE(AppendChecked({4}, {1, 2, 3}));
    insertKIRI(0);
    EXPECT_TRUE(IsLinkedAs({0, 1, 2, 3, 4}));
}

TEST_F(ListLinks, EqualValuesGetNodesOfTheirOwn) {
    ASSERT_TRUE(AppendChecked({8, 8}));
    insertKIRI(8);
    EXPECT_TRUE(IsLinkedAs({8, 8, 8}));
    EXPECT_NE(HEAD, HEAD->next);
    EXPECT_NE(HEAD->next, TAIL);
}

// The demonstration finds the end of the list by walking from HEAD, although
// TAIL points there. An append that trusted TAIL would behave the same while
// TAIL is right, so here TAIL is made stale on purpose: the last node is
// taken out by hand and TAIL left pointing at it. The append must still land
// after the real last node, and leave the node taken out alone. (An append
// through TAIL fails this test alone: the list is then mended by hand for
// the fixture's clear().)
TEST_F(ListLinks, AppendWalksFromHeadNotFromTail) {
    ASSERT_TRUE(AppendChecked({1, 2, 3}));
    Node* const takenOut = TAIL;
    Node* const last = takenOut->prev;
    last->next = nullptr;

    calling("insertKANAN(4)");
    insertKANAN(4);
    Node* const appendedToTail = takenOut->next;
    if (appendedToTail != nullptr) {
        ADD_FAILURE() << "insertKANAN(4) linked the new node after TAIL, which was left pointing "
                         "at a node taken out of the list: as list.h says, an append walks "
                         "from HEAD to the last node, whatever TAIL says";
        delete appendedToTail;
        TAIL = last;
        temp = nullptr;
    } else {
        EXPECT_TRUE(IsLinkedAs({1, 2, 4}));
    }
    delete takenOut;
}

TEST_F(ListLinks, ClearEmptiesTheListAndLeavesNoDanglingPointer) {
    clear();  // on an empty list: nothing to release
    EXPECT_TRUE(IsLinkedAs({}));

    const std::size_t blocksBefore = blocksNotDeleted != nullptr ? blocksNotDeleted() : 0;
    insertKANAN(1);
    insertKIRI(0);
    clear();
    if (blocksNotDeleted != nullptr) {
        EXPECT_EQ(blocksNotDeleted() - blocksBefore, 0U)
            << "nodes left undeleted by clear(): it must delete every node, not only let go of it";
    }
    EXPECT_EQ(HEAD, nullptr);
    EXPECT_EQ(TAIL, nullptr);
    EXPECT_EQ(temp, nullptr);

    insertKIRI(5);  // a new list after clear
    EXPECT_TRUE(IsLinkedAs({5}));
    EXPECT_EQ(HEAD, TAIL);
}

}  // namespace
