// How the workshop builds the learner's list to run it traced: list.cpp
// compiled as the traced build compiles it (src/trace/list.h before
// everything, unoptimised, with its DWARF 4 for the lines and the
// variables, and the instrumentation of the walk), then linked with the
// recorder's archive (jelajah.a, from perekam.mjs) into a WASI reactor
// whose standard output the explorer captures. The worker runs these
// (pekerja.js), and so does the test of the module (tests/modul.test.mjs).
'use strict';

const Rakit = {
    // The project's files the compile reads beside list.cpp and list.h, by
    // their paths in the project.
    KEPALA: ['src/trace/list.h', 'src/printf.h', 'src/trace/not-walked.txt', 'src/learner-warnings.txt'],

    // The compile that judges the learner's file, against the plain list.h:
    // with the warnings every build gives a learner's file
    // (src/learner-warnings.txt, `peringatan`: its lines for clang), shown,
    // none refusing it.
    penilaian(peringatan) {
        const bendera = [];
        for (const baris of peringatan.split('\n').map((b) => b.trim())) {
            if (!baris || baris.startsWith('#')) continue;
            const khusus = /^(gcc|clang):\s*(.*)$/.exec(baris);
            if (!khusus) bendera.push(baris);
            else if (khusus[1] === 'clang') bendera.push(khusus[2]);
        }
        return ['-std=c++17', ...bendera, '-fno-color-diagnostics', '-c', 'list.cpp', '-o', 'list.o'];
    },

    // Warnings are left out: the learner saw this file's own with the plain
    // list.h, and the traced Node's are not theirs.
    KOMPILASI: [
        '-std=c++17', '-fwasm-exceptions', '-O0', '-gdwarf-4', '-w', '-fno-color-diagnostics',
        '-include', 'src/trace/list.h', '-include', 'src/printf.h',
        '-fsanitize-coverage=trace-pc-guard,trace-stores',
        '-fsanitize-coverage-ignorelist=src/trace/not-walked.txt',
        '-c', 'list.cpp', '-o', 'list.o',
    ],

    // The stack first in memory, and as large as a native program's (the
    // linker's own is 64 KB): a recursion too deep for it then traps, where
    // it would otherwise write over the module's data.
    TAUTAN: [
        '-fwasm-exceptions', '-mexec-model=reactor', 'list.o', 'jelajah.a', '-Wl,--wrap=__wasi_fd_write',
        '-Wl,--stack-first', '-Wl,-z,stack-size=8388608',
        '-Wl,--export=jalankan,--export=antrian,--export=kenalVariabel,--export=malloc,--export=free',
        '-o', 'jelajah.wasm',
    ],

    // The compile's files: list.cpp, list.h and `kepala` ({path: text}), as
    // the compiler's tree of folders.
    berkas(listCpp, listH, kepala) {
        const pohon = {'list.cpp': listCpp, 'list.h': listH};
        for (const [jalur, isi] of Object.entries(kepala)) {
            const bagian = jalur.split('/');
            let folder = pohon;
            for (const nama of bagian.slice(0, -1)) folder = folder[nama] ??= {};
            folder[bagian.at(-1)] = isi;
        }
        return pohon;
    },

    // Whether a file of the module's DWARF is the learner's list.cpp.
    apakahList: (jalur) => jalur === 'list.cpp' || jalur === '/list.cpp',
};

if (typeof module !== 'undefined') module.exports = Rakit;
