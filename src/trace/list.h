// The traced build's list.h: the same names as src/list.h, for the same
// unchanged list.cpp, but with a Node that tells the recorder (trace.h) what
// the code does to it. The build puts this header before everything else in
// each file of the traced build (-include, or /FI), so that it is the one
// that defines ANTRIAN_LIST_H; src/list.h, which list.cpp includes itself,
// then adds nothing.
//
// Against src/list.h's Node, this one:
//   - records, while a recording runs, its making and its deletion, and
//     every write and every read of `next` and `prev` (those are small
//     classes that behave as `Node*`);
//   - starts with its links null and its data 0, however it is made:
//     `new Node{v, nullptr, nullptr}`, `new Node`, `new Node()`;
//   - knows its place among all the nodes alive (see trace.h), so that a
//     node that nothing reaches any more can still be found.
// HEAD, TAIL and temp stay plain `Node*`, defined in list.cpp: the recorder
// sees their changes by comparing them at each step.
#ifndef ANTRIAN_LIST_H
#define ANTRIAN_LIST_H

#include <cstddef>
#include <cstdint>

struct Node;

namespace trace {

enum class Field { kNext, kPrev };

// Set only while a recording runs (see trace.h), so that a link costs one
// test of it when nothing records.
extern bool recording;

void linkWritten(const Node& owner, Field field, const Node* target);
void linkRead(const Node& owner, Field field, const Node* target);

// One link of a node, `next` or `prev`: used as the `Node*` it holds, it
// records each read of it and each write to it.
template <Field F>
class Link {
public:
    explicit Link(Node* target) : target_(target) {}
    Link(const Link&) = delete;

    Link& operator=(Node* target) {
        if (recording) linkWritten(owner(), F, target);
        target_ = target;
        return *this;
    }
    // Reads `other`, then writes this link, as `a->next = b->next` does with
    // plain pointers; the same link on both sides is read and written back.
    Link& operator=(const Link& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        return *this = static_cast<Node*>(other);
    }

    operator Node*() const {  // NOLINT(google-explicit-constructor): it stands for a Node*
        if (recording) linkRead(owner(), F, target_);
        return target_;
    }
    Node* operator->() const { return static_cast<Node*>(*this); }

    // The node linked to, without recording a read: for what observes the
    // list (the drawing, the recorder), not for the list's own code.
    [[nodiscard]] Node* peek() const { return target_; }

private:
    // The node this link belongs to. Found from the link's own address, so
    // that a link takes no more room than a pointer: the traced nodes are
    // walked as fast as the plain ones, give or take the cache.
    [[nodiscard]] const Node& owner() const;

    Node* target_;
};

// A node's place among all the nodes alive, in the order they were made,
// and its number: the first node made since no node was alive is 1.
struct Entry {
    Node* madeBefore = nullptr;
    Node* madeAfter = nullptr;
    std::uint32_t number = 0;
};

}  // namespace trace

struct Node {
    // Made with its links null unless given, and recorded as made.
    explicit Node(std::int32_t value = 0, Node* nextNode = nullptr, Node* prevNode = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::int32_t data;
    trace::Link<trace::Field::kNext> next;  // toward the right end; null at TAIL
    trace::Link<trace::Field::kPrev> prev;  // toward the left end; null at HEAD
    trace::Entry entry;
};

template <trace::Field F>
const Node& trace::Link<F>::owner() const {
    const std::size_t offset = F == Field::kNext ? offsetof(Node, next) : offsetof(Node, prev);
    return *reinterpret_cast<const Node*>(reinterpret_cast<const char*>(this) - offset);
}

extern Node* HEAD;
extern Node* TAIL;
extern Node* temp;

void insertKANAN(std::int32_t value);
void insertKIRI(std::int32_t value);
void clear();
void tampil();
void cariDLL(std::int32_t value);

#endif  // ANTRIAN_LIST_H
