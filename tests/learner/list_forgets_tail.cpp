// A learner's list.cpp that keeps TAIL wrong: insertKIRI on an empty list
// sets HEAD but forgets TAIL, which stays null while HEAD points at a node,
// and insertKANAN moves TAIL to the node before the new one. tampil only
// meets the first later, reading TAIL's value through null; the tools must
// name each right after the operation that made it.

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
    TAIL = akhir;
}

void insertKIRI(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    if (HEAD != nullptr) {
        temp->next = HEAD;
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
