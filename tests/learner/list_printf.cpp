// A learner's list.cpp, correct, whose tampil prints with printf and puts,
// as in C, and cariDLL with std::cout: the tools must build it and show
// what it prints, in order.

#include <cstdio>
#include <iostream>

#include "list.h"

// Keeps a doubly linked list of integers between HEAD and TAIL, with temp left on the node
// inserted last until clear resets it. Both insertions mirror next with prev and leave the outer
// links null, which ends the walks. Nodes belong to the list until clear deletes them.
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
    // Walks from HEAD, so the node lands after the real last one even if TAIL is stale.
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
    // Hides the global temp, hence ::temp below.
    Node* temp = HEAD;
    while (temp != nullptr) {
        // Read before the delete, which ends the node's life.
        Node* berikut = temp->next;
        delete temp;
        temp = berikut;
    }
    HEAD = nullptr;
    TAIL = nullptr;
    ::temp = nullptr;
}

void tampil() {
    if (HEAD == nullptr) {
        puts("");
        printf("Tampilan tidak ada, Antrian kosong\n");
        return;
    }
    printf("Tampilan Antrian \n");
    for (Node* bantu = HEAD; bantu != nullptr; bantu = bantu->next) {
        printf("%d  ", bantu->data);
    }
    std::printf("   Head : %d dan Tail : %d\n", HEAD->data, TAIL->data);
    fflush(stdout);
}

void cariDLL(std::int32_t value) {
    // Does not return, so an empty list also gets the not-found line.
    if (HEAD == nullptr) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    int langkah = 0;
    Node* bantu = HEAD;
    // Stops at the first match: in 5, 8, 8 a search for 8 gives langkah 1.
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
