// A learner's list.cpp with one common mistake: tampil prints through a
// recursion that never moves on (cetakDari(node), not node->next), so that
// it prints the first value for ever. The tools must stop it and name the
// line of the call that repeats.

#include <iostream>

#include "list.h"

Node* HEAD = nullptr;
Node* TAIL = nullptr;
Node* temp = nullptr;

void insertKANAN(std::int32_t value) {
    temp = new Node();
    temp->data = value;
    temp->next = nullptr;
    temp->prev = nullptr;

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
    temp = new Node();
    temp->data = value;
    temp->prev = nullptr;
    temp->next = HEAD;
    if (HEAD == nullptr) {
        TAIL = temp;
    } else {
        HEAD->prev = temp;
    }
    HEAD = temp;
}

void clear() {
    Node* temp = HEAD;
    while (temp != nullptr) {
        Node* berikut = temp->next;
        delete temp;
        temp = berikut;
    }
    HEAD = nullptr;
    TAIL = nullptr;
    ::temp = nullptr;
}

// Prints `node` and the nodes after it.
static void cetakDari(Node* node) {
    if (node == nullptr) return;
    std::cout << node->data << "  ";
    cetakDari(node);
}

void tampil() {
    if (HEAD == nullptr) {
        std::cout << "\n" << std::flush << "Tampilan tidak ada, Antrian kosong\n";
        return;
    }
    std::cout << "Tampilan Antrian " << std::endl;
    cetakDari(HEAD);
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    Node* bantu = HEAD;
    while (bantu != nullptr && bantu->data != value) {
        bantu = bantu->next;
        langkah++;
    }
    if (bantu == nullptr) {
        std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
    } else if (langkah == 0) {
        std::cout << "Data : " << bantu->data << " Lokasi di HEAD" << std::endl;
    } else {
        std::cout << "Data : " << bantu->data << " Lokasi " << langkah << " langkah didepan HEAD"
                  << std::endl;
    }
}
