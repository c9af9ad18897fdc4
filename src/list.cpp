// The list's five operations: insertion at either end, clear(), and tampil
// and cariDLL, which print the list and search it. list.h states the
// invariants that every operation keeps.

#include "list.h"

#include <iostream>

Node* HEAD = nullptr;
Node* TAIL = nullptr;
Node* temp = nullptr;

namespace {

// Shared by tampil and cariDLL. The message ends in a plain newline, not
// std::endl, so unlike the empty line before it, it is not flushed at once.
void tulisAntrianKosong() {
    std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
}

}  // namespace

void insertKANAN(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    if (HEAD == nullptr) {
        HEAD = temp;
        TAIL = temp;
        return;
    }

    // The end is found by walking from HEAD on purpose, although TAIL already
    // points there: the demonstration shows how a chain is traversed to reach
    // its last node, and TAIL is kept so it can be reported, not as a shortcut.
    // The price is an append that grows with the length of the list.
    Node* last = HEAD;
    while (last->next != nullptr) {
        last = last->next;
    }

    temp->prev = last;
    last->next = temp;
    TAIL = temp;
}

void insertKIRI(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    if (HEAD == nullptr) {
        HEAD = temp;
        TAIL = temp;
        return;
    }

    temp->next = HEAD;
    HEAD->prev = temp;
    HEAD = temp;
}

void clear() {
    Node* node = HEAD;
    while (node != nullptr) {
        Node* const released = node;
        node = node->next;  // read the successor before its node is gone
        delete released;
    }
    // Nothing reads TAIL or temp while the list is empty, but a null pointer
    // is safer to leave behind than one to a deleted node.
    HEAD = nullptr;
    TAIL = nullptr;
    temp = nullptr;
}

void tampil() {
    if (HEAD == nullptr) {
        tulisAntrianKosong();
        return;
    }

    std::cout << "Tampilan Antrian " << std::endl;
    for (const Node* node = HEAD; node != nullptr; node = node->next) {
        std::cout << node->data << "  ";
    }
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    int langkah = 0;
    bool ketemu = false;

    if (HEAD == nullptr) {
        tulisAntrianKosong();
    }

    for (const Node* node = HEAD; node != nullptr; node = node->next) {
        if (node->data == value) {
            ketemu = true;
            if (langkah == 0) {
                std::cout << "Data : " << node->data << " Lokasi di HEAD" << std::endl;
            } else {
                std::cout << "Data : " << node->data << " Lokasi " << langkah
                          << " langkah didepan HEAD" << std::endl;
            }
            break;
        }
        ++langkah;
    }

    if (!ketemu) {
        std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
    }
}
