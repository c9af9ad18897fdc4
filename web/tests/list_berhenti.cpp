// A learner's list.cpp for the scenario in every engine (engines.test.mjs):
// each operation the recorder must stop, or that throws, goes its own way.
// insertKIRI links the old last node back to the new first one, so that
// the links run in a circle and a walk goes round; tampil's loop counts the
// wrong way and never ends, touching no node; clear() calls itself with
// the same node, a recursion that never ends; cariDLL reports a value not
// found by throwing it, and catches it itself.

#include <iostream>

#include "list.h"

Node* HEAD = nullptr;
Node* TAIL = nullptr;
Node* temp = nullptr;

void insertKANAN(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    if (HEAD == nullptr) {
        HEAD = temp;
        TAIL = temp;
        return;
    }
    Node* akhir = HEAD;
    while (akhir->next != nullptr) akhir = akhir->next;
    akhir->next = temp;
    temp->prev = akhir;
    TAIL = temp;
}

void insertKIRI(std::int32_t value) {
    temp = new Node{value, HEAD, nullptr};
    if (HEAD == nullptr) {
        TAIL = temp;
    } else {
        HEAD->prev = temp;
        TAIL->next = temp;
    }
    HEAD = temp;
}

static void hapusDari(Node* node) {
    if (node == nullptr) return;
    hapusDari(node);
    delete node;
}

void clear() {
    hapusDari(HEAD);
    HEAD = nullptr;
}

void tampil() {
    if (HEAD == nullptr) {
        std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
        return;
    }
    std::cout << "Tampilan Antrian " << std::endl;
    for (int i = 0; i < 30; i--) {
    }
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    try {
        int langkah = 0;
        for (Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next, ++langkah) {
            if (bantu->data == value) {
                std::cout << "Data : " << value << " Lokasi " << langkah << " langkah didepan HEAD"
                          << std::endl;
                return;
            }
        }
        throw value;
    } catch (std::int32_t tidakAda) {
        std::cout << tidakAda << "  Tidak ditemukan dalam Antrian " << std::endl;
    }
}
