// The list's links: every test checks the whole chain in both directions.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "list.h"

namespace {

using Values = std::vector<std::int32_t>;

// Succeeds when walking `next` from HEAD gives `expected`, walking `prev`
// from TAIL gives it reversed, the two walks end at each other's start,
// HEAD->prev and TAIL->next are null and every `next` is mirrored by `prev`.
// The walks stop one node past `expected`, so a cycle cannot hang a test.
::testing::AssertionResult IsLinkedAs(const Values& expected) {
    if (expected.empty()) {
        if (HEAD == nullptr) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "HEAD is not null in an empty list";
    }
    if (HEAD == nullptr) return ::testing::AssertionFailure() << "HEAD is null";
    if (HEAD->prev != nullptr) return ::testing::AssertionFailure() << "HEAD->prev is not null";

    Values forward;
    const Node* last = nullptr;
    for (const Node* n = HEAD; n != nullptr && forward.size() <= expected.size(); n = n->next) {
        if (n->next != nullptr && n->next->prev != n) {
            return ::testing::AssertionFailure()
                   << "the node after " << n->data << " at step " << forward.size()
                   << " does not point back to it";
        }
        forward.push_back(n->data);
        last = n;
    }
    if (forward != expected) {
        return ::testing::AssertionFailure()
               << "forward from HEAD: " << ::testing::PrintToString(forward);
    }
    if (last != TAIL) return ::testing::AssertionFailure() << "TAIL is not the last node";
    if (TAIL->next != nullptr) return ::testing::AssertionFailure() << "TAIL->next is not null";

    Values backward;
    const Node* first = nullptr;
    for (const Node* n = TAIL; n != nullptr && backward.size() <= expected.size(); n = n->prev) {
        backward.push_back(n->data);
        first = n;
    }
    const Values reversed(expected.rbegin(), expected.rend());
    if (backward != reversed || first != HEAD) {
        return ::testing::AssertionFailure()
               << "backward from TAIL: " << ::testing::PrintToString(backward);
    }
    return ::testing::AssertionSuccess();
}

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
