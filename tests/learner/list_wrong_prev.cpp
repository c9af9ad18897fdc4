// A learner's list.cpp with one common mistake: insertKANAN links the new
// node's prev to HEAD instead of to the last node. Walking next from HEAD
// sees nothing wrong, so tampil and cariDLL work; only prev is false, and
// the tools must name the link and the line that wrote it.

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
    temp->prev = HEAD;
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

void clear() {
    while (HEAD != nullptr) {
        Node* hapus = HEAD;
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
    for (Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next)
        std::cout << bantu->data << "  ";
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    for (Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next, ++langkah) {
        if (bantu->data == value) {
            if (langkah == 0) {
                std::cout << "Data : " << bantu->data << " Lokasi di HEAD" << std::endl;
            } else {
                std::cout << "Data : " << bantu->data << " Lokasi " << langkah
                          << " langkah didepan HEAD" << std::endl;
            }
            return;
        }
    }
    std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
}
