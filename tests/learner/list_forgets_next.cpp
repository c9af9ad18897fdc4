// A learner's own list.cpp, kept as the tests' example of a wrong one: it is
// written from the contracts in src/list.h, the way a learner may write it,
// and its insertKIRI forgets to link the new node to the old HEAD
// (temp->next = HEAD), so that every node already in the list is lost.
// Built in with -DANTRIAN_LIST_SOURCE, its trace shows the missing step and
// the lost nodes, and the list's tests fail.

#include <iostream>

#include "list.h"

Node* HEAD = NULL;
Node* TAIL = NULL;
Node* temp = NULL;

void insertKANAN(std::int32_t value) {
    temp = new Node;
    temp->data = value;
    temp->next = NULL;
    temp->prev = NULL;
    if (HEAD == NULL) {
        HEAD = temp;
        TAIL = temp;
    } else {
        Node* last = HEAD;
        while (last->next != NULL) {
            last = last->next;
        }
        last->next = temp;
        temp->prev = last;
        TAIL = temp;
    }
}

void insertKIRI(std::int32_t value) {
    temp = new Node();
    temp->data = value;
    temp->prev = nullptr;
    if (HEAD == nullptr) {
        temp->next = nullptr;
        HEAD = temp;
        TAIL = temp;
    } else {
        HEAD->prev = temp;  // but temp->next = HEAD is missing
        HEAD = temp;
    }
}

void clear() {
    while (HEAD != NULL) {
        Node* hapus = HEAD;
        HEAD = HEAD->next;
        delete hapus;
    }
    TAIL = NULL;
    temp = NULL;
}

void tampil() {
    if (HEAD == NULL) {
        std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
        return;
    }
    std::cout << "Tampilan Antrian " << std::endl;
    for (Node* node = HEAD; node != NULL; node = node->next) {
        std::cout << node->data << "  ";
    }
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    if (HEAD == NULL) {
        std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    }
    int langkah = 0;
    for (Node* node = HEAD; node != NULL; node = node->next) {
        if (node->data == value) {
            if (langkah == 0) {
                std::cout << "Data : " << value << " Lokasi di HEAD" << std::endl;
            } else {
                std::cout << "Data : " << value << " Lokasi " << langkah << " langkah didepan HEAD"
                          << std::endl;
            }
            return;
        }
        langkah++;
    }
    std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
}
