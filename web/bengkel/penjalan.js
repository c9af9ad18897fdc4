// The Web Worker in which the workshop's explorer runs the learner's module,
// so that nothing the learner's code does (a loop the bounds stop only
// after a while, work that is merely long) holds up the page: its editor,
// its buttons, the explorer's own controls. jelajah.js makes it from a
// string, this file with web/code.js in it (susun.mjs), and can end it at
// once (Hentikan).
//
// Messages from jelajah.js:
//   {mulai: {modul, tabel, blok, fungsi}}
//        the module's bytes, its table of lines and its functions'
//        variables (web/dwarf.js), its table of blocks (web/blok.js); the worker instantiates it with a WASI of
//        no files and the imports it asks for, hands in the variables, and
//        answers {siap: daftar}, the list as it is (explorer::Page::list),
//        or {gagal: message}
//   {jalankan: {id, baris}}
//        runs one command line; answers {id, jawaban, daftar}: the module's
//        answer (explorer::Page::run) and the list after it, or {id, galat}
//        where the module itself failed (a trap, the engine's stack used
//        up), after which it takes no more commands.
'use strict';

/* web/code.js goes here */

const ERRNO_BADF = 8;
const ERRNO_SPIPE = 70;

// WASI, for a module that reads nothing, has no environment and writes only
// to standard output (captured by the module while a command runs) and
// standard error (the console's).
function wasi(memori) {
    const view = () => new DataView(memori().buffer);
    const bytes = () => new Uint8Array(memori().buffer);
    return {
        environ_sizes_get(jumlah, ukuran) {
            view().setUint32(jumlah, 0, true);
            view().setUint32(ukuran, 0, true);
            return 0;
        },
        environ_get: () => 0,
        fd_close: () => 0,
        fd_fdstat_get(fd, di) {
            if (fd > 2) return ERRNO_BADF;
            bytes().fill(0, di, di + 24);
            view().setUint8(di, 2);  // a character device
            return 0;
        },
        fd_prestat_get: () => ERRNO_BADF,
        fd_prestat_dir_name: () => ERRNO_BADF,
        fd_read(fd, iovs, jumlah, dibaca) {
            view().setUint32(dibaca, 0, true);  // standard input is empty
            return 0;
        },
        fd_seek: () => ERRNO_SPIPE,
        fd_write(fd, iovs, jumlah, ditulis) {
            const v = view();
            const dekoder = new TextDecoder();
            let teks = '';
            let total = 0;
            for (let i = 0; i < jumlah; ++i) {
                const awal = v.getUint32(iovs + 8 * i, true);
                const panjang = v.getUint32(iovs + 8 * i + 4, true);
                teks += dekoder.decode(bytes().subarray(awal, awal + panjang), {stream: true});
                total += panjang;
            }
            v.setUint32(ditulis, total, true);
            if (teks) console.log(teks);
            return 0;
        },
        proc_exit(kode) {
            throw new Error(`list.cpp mengakhiri programnya (kode ${kode})`);
        },
    };
}

let ekspor = null;

// Calls the module's `nama` with `argumen`, strings copied into its memory
// (UTF-8) for the call; gives back its string answer, if it has one.
function panggil(nama, argumen, adaJawaban) {
    const dipinjam = [];
    const nilai = argumen.map((a) => {
        if (typeof a !== 'string') return a;
        const b = new TextEncoder().encode(a);
        const alamat = ekspor.malloc(b.length + 1);
        const memori = new Uint8Array(ekspor.memory.buffer);
        memori.set(b, alamat);
        memori[alamat + b.length] = 0;
        dipinjam.push(alamat);
        return alamat;
    });
    try {
        const hasil = ekspor[nama](...nilai);
        if (!adaJawaban) return undefined;
        const b = new Uint8Array(ekspor.memory.buffer);
        return new TextDecoder().decode(b.subarray(hasil, b.indexOf(0, hasil)));
    } finally {
        for (const alamat of dipinjam) ekspor.free(alamat);
    }
}

async function mulai({modul, tabel, blok, fungsi}) {
    const impor = {
        wasi_snapshot_preview1: wasi(() => ekspor.memory),
        antrian: {
            tempatBlok: (penjaga, panggilan) => Kode.tempatBlok(penjaga, panggilan, blok),
            barisKode: (tempat) => Kode.baris(tempat, tabel),
        },
    };
    const {instance} = await WebAssembly.instantiate(modul, impor);
    ekspor = instance.exports;
    ekspor._initialize();
    // The variables of the list's functions, for the steps of its own
    // pointers.
    for (const [awal, akhir, variabel] of fungsi) {
        for (const [nama, offset, jenis, ukuran, dari, sampai] of variabel) {
            panggil('kenalVariabel', [awal, akhir, offset, jenis, ukuran, dari, sampai, nama], false);
        }
    }
    postMessage({siap: panggil('antrian', [], true)});
}

let berhenti = false;  // the module failed: it takes no more commands

function kerjakan(data) {
    if (data.mulai) {
        return mulai(data.mulai).catch((galat) => postMessage({gagal: String(galat?.message ?? galat)}));
    }
    const {id, baris} = data.jalankan;
    if (berhenti || ekspor === null) {
        postMessage({id, galat: 'modul sudah berhenti'});
        return undefined;
    }
    try {
        const jawaban = panggil('jalankan', [baris], true);
        postMessage({id, jawaban, daftar: panggil('antrian', [], true)});
    } catch (galat) {
        berhenti = true;
        postMessage({id, galat: String(galat?.message ?? galat)});
    }
    return undefined;
}

// One message at a time, in order: the commands sent while the module is
// being made wait for it.
let giliran = Promise.resolve();
self.onmessage = ({data}) => {
    giliran = giliran.then(() => kerjakan(data));
};
