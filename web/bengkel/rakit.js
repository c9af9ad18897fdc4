// How the workshop compiles the learner's list.cpp, twice:
//   - to judge it, against the plain list.h, with the warnings every build
//     gives a learner's file, and linked with a program that uses all
//     list.h declares (the messages in Pesan);
//   - to run it traced, as the traced build compiles it (src/trace/list.h
//     before everything, unoptimised, with its DWARF 4 for the lines and
//     the variables, the instrumentation of the walk, and each function's
//     return told), then linked with the recorder's archive (jelajah.a,
//     from perekam.mjs) into a WASI reactor whose standard output the
//     explorer captures.
// Each compile starts from a precompiled header of what it includes first
// (perekam.mjs makes them, with these flags), which saves most of the time
// a compile takes. The worker runs these (pekerja.js), and so does the test
// of the module (tests/modul.test.mjs).
'use strict';

const Rakit = (() => {
    // The flags both compiles share: C++17, and C++'s exceptions as
    // WebAssembly has them (the archive holds their runtime), so that a
    // file using the standard library's containers, which throw, links as
    // it does natively.
    const BERSAMA = ['-std=c++17', '-fwasm-exceptions'];

    // The traced build's, but for what it compiles. Warnings are left out:
    // the learner saw this file's own with the plain list.h, and the traced
    // Node's are not theirs.
    const JEJAK = [
        ...BERSAMA, '-O0', '-gdwarf-4', '-w', '-fno-color-diagnostics',
        '-fsanitize-coverage=trace-pc-guard,no-prune,trace-stores,trace-cmp',
        '-fsanitize-coverage-ignorelist=src/trace/not-walked.txt',
    ];

    // Whether list.cpp includes <iostream> itself: then the judging compile
    // may start from the precompiled <iostream>, which changes nothing of
    // what it says.
    const sertakanIostream = (listCpp) => /^\s*#\s*include\s*<iostream>/m.test(listCpp);

    // The traced build's LLVM IR made ready to compile to code (`ll` as
    // the compiler gave it: text, or its bytes):
    //  - WebAssembly has no return address, which the calls that tell of a
    //    function's return are handed (-finstrument-functions) and which the
    //    recorder does not need: each is made a null pointer;
    //  - a call the instrumentation put inside a catch or cleanup block (the
    //    learner's own try and catch) is said to belong to that block's
    //    funclet, as the compiler's own calls there are: without it, the
    //    code generator takes the call for one it cannot place and stops
    //    (an assertion, `unreachable` in this build).
    function keIR(ll) {
        const baris = (typeof ll === 'string' ? ll : new TextDecoder().decode(ll))
            .replace(/call ptr @llvm\.returnaddress\(i32 0\)/g, 'getelementptr i8, ptr null, i32 0')
            .split('\n');
        // Block by block (a line that is not indented starts one): its
        // funclet is the pad that opens it, or the one its other calls name.
        for (let awal = 0, akhir = 1; akhir <= baris.length; ++akhir) {
            if (akhir < baris.length && /^\s/.test(baris[akhir])) continue;
            const blok = baris.slice(awal, akhir);
            const token = blok.map((b) => b.match(/^\s+(%[\w.]+) = (?:catchpad|cleanuppad) within /)?.[1] ??
                                          b.match(/\[ "funclet"\(token (%[\w.]+)\) \]/)?.[1]).find(Boolean);
            for (let i = awal; token && i < akhir; ++i) {
                if (/^\s+call void @__(sanitizer_cov_|cyg_profile_func_)\w+\(/.test(baris[i]) && !baris[i].includes('"funclet"')) {
                    // (The bundle comes before the call's metadata, if any.)
                    baris[i] = baris[i].replace(/(, !.*)?$/, (metadata = '') => ` [ "funclet"(token ${token}) ]${metadata}`);
                }
            }
            awal = akhir;
        }
        return baris.join('\n');
    }

    return {
        // The project's files the compiles read beside list.cpp and list.h,
        // by their paths in the project.
        KEPALA: ['src/trace/list.h', 'src/printf.h', 'src/trace/not-walked.txt', 'src/learner-warnings.txt'],

        // The precompiled headers, by name: what each holds, and the flags
        // it is made with (perekam.mjs).
        PRAKOMPILASI: {
            'penilaian.pch': {teks: '#include <iostream>\n', bendera: BERSAMA},
            'jejak.pch': {teks: '#include "src/trace/list.h"\n#include "src/printf.h"\n', bendera: JEJAK},
        },

        // The files a compile that starts from the precompiled headers
        // (`prakompilasi`, {name: bytes}) reads: each, and the header it was
        // made from, which the compiler looks for beside it.
        denganPrakompilasi(prakompilasi) {
            const berkas = {...prakompilasi};
            for (const nama of Object.keys(prakompilasi)) {
                berkas[nama.replace(/\.pch$/, '.h')] = this.PRAKOMPILASI[nama].teks;
            }
            return berkas;
        },

        // The compile that judges the learner's file `listCpp`: with the
        // warnings every build gives a learner's file
        // (src/learner-warnings.txt, `peringatan`: its lines for clang),
        // shown, none refusing it.
        penilaian(peringatan, listCpp) {
            const bendera = [];
            for (const baris of peringatan.split('\n').map((b) => b.trim())) {
                if (!baris || baris.startsWith('#')) continue;
                const khusus = /^(gcc|clang):\s*(.*)$/.exec(baris);
                if (!khusus) bendera.push(baris);
                else if (khusus[1] === 'clang') bendera.push(khusus[2]);
            }
            const awal = sertakanIostream(listCpp) ? ['-include-pch', 'penilaian.pch'] : [];
            return [...BERSAMA, ...awal, ...bendera, '-fno-color-diagnostics',
                    '-c', 'list.cpp', '-o', 'list.o'];
        },

        // The link of the judged list.o with the program that uses all
        // list.h declares (pemakai.o), and the exceptions' runtime, from the
        // recorder's archive: each name list.cpp does not define is an error
        // of its own.
        TAUTAN_PEMAKAI: ['-fwasm-exceptions', 'list.o', 'pemakai.o', 'jelajah.a', '-o', 'pemakai.wasm'],

        // The traced build, in two steps: list.cpp to LLVM IR (with
        // src/trace/list.h and src/printf.h before everything, from their
        // precompiled header), written to standard output (a file that big
        // is written many times slower in the browser), and, once its
        // return addresses are gone (`keIR`), the IR to code.
        KOMPILASI_IR: [
            ...JEJAK, '-include-pch', 'jejak.pch', '-finstrument-functions',
            '-S', '-emit-llvm', 'list.cpp', '-o', '-',
        ],
        keIR,
        KOMPILASI_KODE: [...BERSAMA, '-O0', '-c', 'list.ll', '-o', 'list.o'],

        // The stack first in memory, and as large as a native program's (the
        // linker's own is 64 KB): a recursion too deep for it then traps,
        // where it would otherwise write over the module's data.
        TAUTAN: [
            '-fwasm-exceptions', '-mexec-model=reactor', 'list.o', 'jelajah.a', '-Wl,--wrap=__wasi_fd_write',
            '-Wl,--stack-first', '-Wl,-z,stack-size=8388608',
            '-Wl,--export=jalankan,--export=antrian,--export=kenalVariabel,--export=malloc,--export=free',
            '-o', 'jelajah.wasm',
        ],

        // The compile's files: list.cpp, list.h, `kepala` ({path: text}) and
        // any others ({name: bytes}, the precompiled headers), as the
        // compiler's tree of folders.
        berkas(listCpp, listH, kepala, lain = {}) {
            const pohon = {'list.cpp': listCpp, 'list.h': listH, ...lain};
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
})();

if (typeof module !== 'undefined') module.exports = Rakit;
