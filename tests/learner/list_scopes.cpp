// A learner's own list.cpp, correct, whose locals live as C++ has them
// live: insertKANAN walks from a node of its own on the stack, a sentinel
// whose next is HEAD; insertKIRI stores the old HEAD in a local just before
// it calls a helper; tampil steps on through a helper that stores the next
// node just before it returns; clear() declares the node it deletes inside
// its loop, so that it is gone once the loop ends. Every test passes on it,
// and the trace shows each store to a local, and each local only while it
// lives.

#include <iostream>

#include "list.h"

Node* HEAD = nullptr;
Node* TAIL = nullptr;
Node* temp = nullptr;

// Links `kiri` before `kanan`, either of which may be null.
static void sambung(Node* kiri, Node* kanan) {
    if (kiri != nullptr) kiri->next = kanan;
    if (kanan != nullptr) kanan->prev = kiri;
}

// The node after `node`.
static Node* sesudah(const Node* node) {
    Node* const berikut = node->next;
    return berikut;
}

void insertKANAN(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    Node penjaga{0, HEAD, nullptr};
    Node* akhir = &penjaga;
    while (akhir->next != nullptr) akhir = akhir->next;
    if (akhir == &penjaga) {
        HEAD = temp;
    } else {
        sambung(akhir, temp);
    }
    TAIL = temp;
}

void insertKIRI(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    Node* const lama = HEAD;
    sambung(temp, lama);
    if (lama == nullptr) TAIL = temp;
    HEAD = temp;
}

void clear() {
    while (HEAD != nullptr) {
        Node* const hapus = HEAD;
        HEAD = HEAD->next;
        delete hapus;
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
    for (const Node* bantu = HEAD; bantu != nullptr; bantu = sesudah(bantu)) {
        std::cout << bantu->data << "  ";
    }
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    for (const Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next) {
        if (bantu->data == value) {
            if (langkah == 0) {
                std::cout << "Data : " << bantu->data << " Lokasi di HEAD" << std::endl;
            } else {
                std::cout << "Data : " << bantu->data << " Lokasi " << langkah
                          << " langkah didepan HEAD" << std::endl;
            }
            return;
        }
        ++langkah;
    }
    std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
}
