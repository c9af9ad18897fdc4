// A learner's list.cpp whose loops and recursion run on without touching a
// node: tampil's `while` ends in a semicolon, so its body is a block of its
// own and the loop spins on the same pointer; cariDLL, which keeps its
// message in a std::string, counts its steps but never moves on; clear()
// deletes from the end through a recursion that calls itself with the same
// node. None of them reads a link or a value, so only the blocks the code
// runs, and the depth of its stack, can tell that they never end.

#include <iostream>
#include <string>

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
    }
    HEAD = temp;
}

// Deletes `node` and the nodes after it, the last first.
static void hapusDari(Node* node) {
    if (node == nullptr) return;
    hapusDari(node);
    delete node;
}

void clear() {
    hapusDari(HEAD);
    HEAD = nullptr;
    TAIL = nullptr;
    temp = nullptr;
}

void tampil() {
    if (HEAD == nullptr) {
        std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
        return;
    }
    std::cout << "Tampilan Antrian " << std::endl;
    Node* bantu = HEAD;
    // (The learner's semicolon, as written.)
    // clang-format off
    while (bantu != nullptr);
    // clang-format on
    {
        std::cout << bantu->data << "  ";
        bantu = bantu->next;
    }
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    const std::string tidakAda = "  Tidak ditemukan dalam Antrian ";
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    Node* bantu = HEAD;
    while (bantu != nullptr) {
        langkah++;
    }
    if (bantu == nullptr) {
        std::cout << value << tidakAda << std::endl;
    } else {
        std::cout << "Data : " << bantu->data << " Lokasi " << langkah << " langkah didepan HEAD"
                  << std::endl;
    }
}
