// A learner's list.cpp with one common mistake: cariDLL's comparison is an
// assignment, `if (bantu->data = value)`, so that the search writes the
// value sought into the first node and finds it there (or, for 0, writes it
// into every node and finds none). The tools must show each write of a
// node's value, and name the search that changes the list.

#include <iostream>

#include "list.h"

Node* HEAD = nullptr;
Node* TAIL = nullptr;
Node* temp = nullptr;

void insertKANAN(std::int32_t value) {
    temp = new Node;
    temp->data = value;
    temp->next = nullptr;
    temp->prev = TAIL;
    if (HEAD == nullptr) {
        HEAD = temp;
    } else {
        Node* akhir = HEAD;
        while (akhir->next != nullptr) akhir = akhir->next;
        akhir->next = temp;
    }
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
    Node* bantu = HEAD;
    while (bantu != nullptr) {
        Node* hapus = bantu;
        bantu = bantu->next;
        delete hapus;
    }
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
    for (Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next)
        std::cout << bantu->data << "  ";
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    for (Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next) {
        if (bantu->data = value) {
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
