// The traced build's list.h: the same names as src/list.h, for the same
// unchanged list.cpp (or a learner's own), but with a Node that tells the
// recorder (trace.h) what the code does to it. The build puts this header
// before everything else in each file of the traced build (-include, or
// /FI), so that it is the one that defines ANTRIAN_LIST_H; src/list.h,
// which list.cpp includes itself, then adds nothing.
//
// Against src/list.h's Node, this one is still a plain aggregate, made the
// same ways (`new Node{v, nullptr, nullptr}`, `new Node`, `new Node()`) and
// starting as C++ says each way starts, but:
//   - `data`, `next` and `prev` are small classes that behave as the
//     `std::int32_t` and `Node*` they hold, and, while an operation runs
//     under trace::Operation (trace.h), tell the recorder of every read and
//     write, so that it can list the steps, and stop a walk that runs in a
//     circle;
//   - a node made with `new Node` holds, in each link not yet written, a
//     pattern that the recorder knows: reading it is a fault it names, not a
//     pointer to follow;
//   - a node deleted during an operation is held back from the allocator
//     until the operation ends, longer while something still points at it,
//     so that using it after `delete` is a fault the recorder names, not a
//     crash;
//   - its `entry` knows its place among all the nodes alive (see trace.h),
//     so that a node that nothing reaches any more can still be found.
// HEAD, TAIL and temp stay plain `Node*`, defined in list.cpp: the recorder
// sees their changes by comparing them at each step.
#ifndef ANTRIAN_LIST_H
#define ANTRIAN_LIST_H

#include <cstddef>
#include <cstdint>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

struct Node;

namespace trace {

enum class Field { kNext, kPrev };

// Set while an operation runs under trace::Operation, so that a read or a
// write costs one test of it when nothing watches.
extern bool watching;

// What the links and values tell the recorder: their node (a value's is at
// its own address), and what is read or written; a link's write also where
// its code is (a return address, or null where the build has none: see
// ANTRIAN_CODE_HERE). linkRead returns the node
// that the read gives the list's code; each of them may throw trace::Stop
// (trace.h) instead, leaving the link or value as it was. linkGiven tells
// of a link given as its node is made (`Node{v, p, q}`), before the node
// is: a local node's links not given hold whatever its stack held.
void linkGiven(const Node& owner, Field field);
void linkWritten(const Node& owner, Field field, const Node* target, const void* code);
Node* linkRead(const Node& owner, Field field, Node* target);
void valueRead(const void* value);
void valueWritten(const void* value, std::int32_t written);

// The address that the function using it returns to: in the list's code,
// which calls the link's members (compiled unoptimised, never inlined
// there). WebAssembly has none.
#if defined(__wasm__)
#define ANTRIAN_CODE_HERE() nullptr
#elif defined(_MSC_VER) && !defined(__clang__)
#define ANTRIAN_CODE_HERE() _ReturnAddress()
#else
#define ANTRIAN_CODE_HERE() __builtin_return_address(0)
#endif

// The members below are called at every use of a link or a value, and tell
// the recorder themselves: where the build has the list's code tell of each
// function's entry and return (-finstrument-functions), or, with GCC, of
// each of its blocks (-fsanitize-coverage, which GCC 12 and newer can leave
// out of a function), they do not. (Clang leaves them out by a list:
// not-walked.txt.) In WebAssembly they do tell of their entry: the recorder
// counts the calls of the list's code that do, to know where it is
// (src/trace/walk.cpp).
#if defined(__wasm__)
#define ANTRIAN_NOT_INSTRUMENTED
#elif defined(__GNUC__) && !defined(__clang__) && defined(__has_attribute)
#if __has_attribute(no_sanitize_coverage)
#define ANTRIAN_NOT_INSTRUMENTED __attribute__((no_instrument_function, no_sanitize_coverage))
#endif
#endif
#if !defined(ANTRIAN_NOT_INSTRUMENTED) && (defined(__GNUC__) || defined(__clang__))
#define ANTRIAN_NOT_INSTRUMENTED __attribute__((no_instrument_function))
#elif !defined(ANTRIAN_NOT_INSTRUMENTED)
#define ANTRIAN_NOT_INSTRUMENTED
#endif

// One link of a node, `next` or `prev`: used as the `Node*` it holds.
template <Field F>
class Link {
public:
    // Holds what the node's memory holds: the pattern of a link not yet
    // written after `new Node`, null after `new Node()` or a missing
    // initializer (`new Node{v}`), as C++ leaves a pointer each way.
    Link() = default;
    Link(Node* target) : target_(target) {  // NOLINT(google-explicit-constructor): `Node{v, p, q}`
        if (watching) linkGiven(owner(), F);
    }
    Link(const Link&) = delete;
    ~Link() = default;

    ANTRIAN_NOT_INSTRUMENTED Link& operator=(Node* target) {
        assign(target, ANTRIAN_CODE_HERE());
        return *this;
    }
    // Reads `other`, then writes this link, as `a->next = b->next` does with
    // plain pointers; the same link on both sides is read and written back.
    ANTRIAN_NOT_INSTRUMENTED Link& operator=(  // NOLINT(bugprone-unhandled-self-assignment)
        const Link& other) {
        assign(static_cast<Node*>(other), ANTRIAN_CODE_HERE());
        return *this;
    }
    Link(Link&&) = delete;
    Link& operator=(Link&&) = delete;

    ANTRIAN_NOT_INSTRUMENTED operator Node*() const {  // NOLINT(google-explicit-constructor)
        return watching ? linkRead(owner(), F, target_) : target_;
    }
    ANTRIAN_NOT_INSTRUMENTED Node* operator->() const { return static_cast<Node*>(*this); }

    // The node linked to, without telling the recorder: for what observes
    // the list (the drawing, the recorder), not for the list's own code.
    [[nodiscard]] Node* peek() const { return target_; }

private:
    // The node this link belongs to. Found from the link's own address, so
    // that a link takes no more room than a pointer.
    [[nodiscard]] ANTRIAN_NOT_INSTRUMENTED const Node& owner() const;

    ANTRIAN_NOT_INSTRUMENTED void assign(Node* target, const void* code) {
        if (watching) linkWritten(owner(), F, target, code);
        target_ = target;
    }

    Node* target_;  // no initializer: see Link()
};

// A node's value, used as the `std::int32_t` it holds. Reading it only
// counts towards a walk's bound: a walk that never moves on still reads it.
class Value {
public:
    Value() = default;
    Value(std::int32_t value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    ANTRIAN_NOT_INSTRUMENTED Value& operator=(std::int32_t value) {
        if (watching) valueWritten(this, value);
        value_ = value;
        return *this;
    }
    ANTRIAN_NOT_INSTRUMENTED operator std::int32_t() const {  // NOLINT(google-explicit-constructor)
        if (watching) valueRead(this);
        return value_;
    }

    // The value, without counting a read.
    [[nodiscard]] std::int32_t peek() const { return value_; }

private:
    std::int32_t value_;  // no initializer, as a plain int
};

// A node's place among all the nodes alive, in the order they were made,
// and its number: the first node made since no node was alive is 1. Made
// last of a node's members, it records the node as made, with the links it
// was given; destroyed first, as deleted.
class Entry {
public:
    Entry();
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    Entry(Entry&&) = delete;
    Entry& operator=(Entry&&) = delete;

    Node* madeBefore = nullptr;
    Node* madeAfter = nullptr;
    std::uint32_t number = 0;
    std::uint32_t state = 0;  // alive, or deleted: see trace/nodes.h
};

}  // namespace trace

struct Node {
    trace::Value data;
    trace::Link<trace::Field::kNext> next;  // toward the right end; null at TAIL
    trace::Link<trace::Field::kPrev> prev;  // toward the left end; null at HEAD
    trace::Entry entry{};

    // Hands out a node's memory filled with the pattern of a link not yet
    // written; takes it back at once, or, during an operation, holds it.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
};

template <trace::Field F>
ANTRIAN_NOT_INSTRUMENTED const Node& trace::Link<F>::owner() const {
    const std::size_t offset = F == Field::kNext ? offsetof(Node, next) : offsetof(Node, prev);
    return *reinterpret_cast<const Node*>(reinterpret_cast<const char*>(this) - offset);
}

// What printf is handed for a node's value or link, in a learner's file
// (see printf.h): the std::int32_t or Node* it holds, which C's printf
// cannot take from these classes.
namespace trace {
inline std::int32_t printable(const Value& value) {
    return value;
}
template <Field F>
Node* printable(const Link<F>& link) {
    return link;
}
}  // namespace trace

extern Node* HEAD;
extern Node* TAIL;
extern Node* temp;

void insertKANAN(std::int32_t value);
void insertKIRI(std::int32_t value);
void clear();
void tampil();
void cariDLL(std::int32_t value);

#endif  // ANTRIAN_LIST_H
