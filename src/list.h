// The one doubly linked list of integers that the program demonstrates,
// called "Antrian" in everything it prints.
//
// The list is not an object: it is three global pointers and a plain node
// record, and every operation is a free function over them. Between
// operations these invariants hold:
//   - The list is empty exactly when HEAD is null; TAIL means something only
//     while HEAD is not null.
//   - Following `next` from HEAD visits every node once and ends at TAIL,
//     whose `next` is null.
//   - HEAD's `prev` is null; every other node's `prev` is the node whose
//     `next` points to it.
//   - Values may repeat; the list keeps insertion order, not value order.
// The list owns its nodes: insertKANAN and insertKIRI allocate one node each
// with `new`, and only clear() deletes them.
#ifndef ANTRIAN_LIST_H
#define ANTRIAN_LIST_H

#include <cstdint>

struct Node {
    std::int32_t data;
    Node* next;  // toward the right end; null at TAIL
    Node* prev;  // toward the left end; null at HEAD
};

extern Node* HEAD;  // first (leftmost) node, or null when the list is empty
extern Node* TAIL;  // last (rightmost) node
extern Node* temp;  // the node an insertion is linking in; read by nothing else

// Appends `value` at the right end; it becomes TAIL (and HEAD, if the list
// was empty). Walks from HEAD, so it takes time in proportion to the length.
// Throws std::bad_alloc, with the list unchanged, if no node can be allocated.
void insertKANAN(std::int32_t value);

// Puts `value` at the left end in constant time; it becomes HEAD (and TAIL,
// if the list was empty). Throws std::bad_alloc, with the list unchanged, if
// no node can be allocated.
void insertKIRI(std::int32_t value);

// Deletes every node, leaving HEAD, TAIL and temp null. Does nothing to an
// empty list; insertions afterwards start a new list.
void clear();

// Prints the title line, then one line with every value from HEAD to TAIL,
// each followed by two spaces, and the values at HEAD and TAIL. An empty list
// prints an empty line and the message that the list is empty instead.
// Exactly, each std::endl a line end that is flushed at once:
//   "Tampilan Antrian " std::endl, then for 40, 12, 22
//   "40  12  22     Head : 40 dan Tail : 22" std::endl;
//   empty: std::endl "Tampilan tidak ada, Antrian kosong\n".
void tampil();

// Prints how many `next` steps from HEAD the first node holding `value` lies
// (0 is reported as "di HEAD"); nodes further on with the same value are not
// reached. If no node holds it, prints `value` and "not found"; an empty list
// also prints the empty-list message before that. Exactly:
//   at HEAD:       "Data : 55 Lokasi di HEAD" std::endl;
//   2 steps on:    "Data : 10 Lokasi 2 langkah didepan HEAD" std::endl;
//   not found:     "7  Tidak ditemukan dalam Antrian " std::endl;
//   empty first:   std::endl "Tampilan tidak ada, Antrian kosong\n".
void cariDLL(std::int32_t value);

#endif  // ANTRIAN_LIST_H
