// A learner's own list.cpp, correct, that the compiler warns about: its
// helper cetakNode is not static, so list.h does not declare it, and
// cariDLL keeps a variable it never uses. It is built everywhere, its
// warnings shown at their lines, and every test passes on it.

#include <iostream>

#include "list.h"

Node* HEAD = NULL;
Node* TAIL = NULL;
Node* temp = NULL;

void cetakNode(Node* node) {
    std::cout << node->data << "  ";
}

void insertKANAN(std::int32_t value) {
    temp = new Node{value, NULL, NULL};
    if (HEAD == NULL) {
        HEAD = TAIL = temp;
        return;
    }
    Node* p = HEAD;
    while (p->next != NULL) p = p->next;
    p->next = temp;
    temp->prev = p;
    TAIL = temp;
}

void insertKIRI(std::int32_t value) {
    temp = new Node{value, HEAD, NULL};
    if (HEAD == NULL) {
        TAIL = temp;
    } else {
        HEAD->prev = temp;
    }
    HEAD = temp;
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
    for (Node* p = HEAD; p != NULL; p = p->next) cetakNode(p);
    std::cout << "   Head : " << HEAD->data << " dan Tail : " << TAIL->data << std::endl;
}

void cariDLL(std::int32_t value) {
    int langkah = 0;
    int dilihat = 0;
    if (HEAD == NULL) std::cout << std::endl << "Tampilan tidak ada, Antrian kosong\n";
    for (Node* p = HEAD; p != NULL; p = p->next, ++langkah) {
        if (p->data == value) {
            if (langkah == 0) {
                std::cout << "Data : " << p->data << " Lokasi di HEAD" << std::endl;
            } else {
                std::cout << "Data : " << p->data << " Lokasi " << langkah
                          << " langkah didepan HEAD" << std::endl;
            }
            return;
        }
    }
    std::cout << value << "  Tidak ditemukan dalam Antrian " << std::endl;
}
