#include "list_checks.h"

#include <cstdlib>

#include "list.h"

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
            return ::testing::AssertionFailure() << "the node after " << n->data << " at step "
                                                 << forward.size() << " does not point back to it";
        }
        forward.push_back(n->data);
        last = n;
    }
    if (forward != expected) {
        return ::testing::AssertionFailure()
               << "following next from HEAD gives " << ::testing::PrintToString(forward)
               << ", expected " << ::testing::PrintToString(expected);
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
               << "following prev from TAIL gives " << ::testing::PrintToString(backward)
               << ", expected " << ::testing::PrintToString(reversed)
               << (first != HEAD ? ", ending elsewhere than at HEAD" : "");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AppendChecked(const Values& values, Values before) {
    for (const std::int32_t value : values) {
        insertKANAN(value);
        before.push_back(value);
        ::testing::AssertionResult linked = IsLinkedAs(before);
        if (!linked) return linked << " (after insertKANAN(" << value << "))";
    }
    return ::testing::AssertionSuccess();
}

CapturedCout::Buffer::int_type CapturedCout::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    xsputn(&character, 1);
    return c;
}

std::streamsize CapturedCout::Buffer::xsputn(const char* s, std::streamsize count) {
    text.append(s, static_cast<std::size_t>(count));
    if (text.size() > kLimit) {
        std::cerr << "The list printed more than " << kLimit
                  << " bytes: do its links run in a circle?" << std::endl;
        std::_Exit(EXIT_FAILURE);
    }
    return count;
}
