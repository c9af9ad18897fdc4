// The demonstration: builds the list from both ends, shows it, searches it for
// one number typed by the user, shows it again and releases it.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>

#include "list.h"

int main() {
    try {
        std::cout << "MODEL DOUBLE LINKED LIST " << std::endl;
        std::cout << "TAMBAH KE-KANAN urutan data masuk 40 12 22" << std::endl;
        insertKANAN(40);
        insertKANAN(12);
        insertKANAN(22);
        tampil();

        std::cout << std::endl << "TAMBAH KE-KIRI urutan data masuk 10 33 55" << std::endl;
        insertKIRI(10);
        insertKIRI(33);
        insertKIRI(55);
        tampil();  // 55 33 10 40 12 22

        // std::cin is tied to std::cout, so the prompt is flushed to the
        // screen before the program waits for the number.
        std::cout << std::endl << "MASUKKAN ANGKA YG AKAN DICARI  ";
        // Non-numeric input stores 0 and out-of-range input the nearest
        // limit; input that ends before any number stores nothing, so the
        // number starts at 0 to give that case the same result.
        std::int32_t angka = 0;
        std::cin >> angka;

        cariDLL(angka);
        tampil();
        clear();
    } catch (const std::bad_alloc&) {
        // A failed insertion has linked nothing: release what was built and
        // say why the demonstration stopped.
        clear();
        std::cerr << "Memori tidak cukup untuk menambah data ke Antrian" << std::endl;
        return EXIT_FAILURE;
    }
    return 0;
}
