// A learner's own list.cpp, correct, whose pointers have names of their
// own: `p`, declared before a `for` that only walks; `baru`; `bantu`; `cur`
// in a `for`, which prints with printf; and `kiri` and `kanan`, the
// parameters of a helper. HEAD and TAIL are set in one statement.
#include <cstdio>
#include <iostream>

#include "list.h"

Node* HEAD = nullptr;
Node* TAIL = nullptr;
Node* temp = nullptr;

namespace {

// Links `kanan` in just after `kiri`, which was the last node.
void sambung(Node* kiri, Node* kanan) {
    kiri->next = kanan;
    kanan->prev = kiri;
}

}  // namespace

void insertKANAN(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    if (HEAD == nullptr) {
        HEAD = TAIL = temp;
        return;
    }
    Node* p = HEAD;
    for (; p->next != nullptr; p = p->next) {
    }
    sambung(p, temp);
    TAIL = temp;
}

void insertKIRI(std::int32_t value) {
    Node* baru = new Node{value, HEAD, nullptr};
    if (HEAD != nullptr) {
        HEAD->prev = baru;
    } else {
        TAIL = baru;
    }
    HEAD = baru;
    temp = baru;
}

void clear() {
    while (HEAD != nullptr) {
        Node* bantu = HEAD;
        HEAD = HEAD->next;
        delete bantu;
    }
    TAIL = nullptr;
    temp = nullptr;
}

void tampil() {
    if (HEAD == nullptr) {
        std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
        return;
    }
    std::cout << "Tampilan Antrian " << std::endl;
    for (Node* cur = HEAD; cur != nullptr; cur = cur->next) printf("%d  ", cur->data);
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    for (Node* cur = HEAD; cur != nullptr; cur = cur->next, ++langkah) {
        if (cur->data == value) {
            if (langkah == 0) {
                std::cout << "Data : " << cur->data << " Lokasi di HEAD" << std::endl;
            } else {
                std::cout << "Data : " << cur->data << " Lokasi " << langkah
                          << " langkah didepan HEAD" << std::endl;
            }
            return;
        }
    }
    std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
}
