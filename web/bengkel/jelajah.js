// The workshop's explorer: jelajah.html is antrian.html's page, with its
// own scripts (code.js, layout.js, page.js) unchanged, run on the module
// that the workshop built from the learner's list.cpp (pekerja.js) instead
// of the one antrian.html carries. The workshop shows it in a frame, and
// makes the frame anew for each build; this script asks the workshop for
// the module (a message to its parent, answered with {modul: the module's
// bytes, sumber: {berkas, baris, tabel, fungsi}} as sumber.js gives them in
// antrian.html), then gives page.js what antrian.html's own scripts would:
//   antrianSumber     the list's file, its lines and variables;
//   antrianModul()    a promise of the compiled module;
//   AntrianModul(o)   the module's instance, made by o.instantiateWasm as
//                     Emscripten's glue would, with the imports the module
//                     asks for: the place of the list's code (o.tempatKode,
//                     o.barisKode, o.rekursiKode) and a WASI with no
//                     files, whose standard output the module captures
//                     itself; and `cwrap` for the functions page.js calls.
// and loads page.js with the two scripts it needs.
'use strict';

(() => {
    const ERRNO_BADF = 8;
    const ERRNO_SPIPE = 70;

    // WASI, for a module that reads nothing, has no environment and writes
    // only to standard output (captured by the module while a command
    // runs) and standard error (the console's).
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

    // Emscripten's cwrap, for the types page.js uses: numbers, and strings
    // in UTF-8 (copied into the module's memory for the call).
    function cwrap(ekspor, nama, kembali, jenisArgumen) {
        const fungsi = ekspor[nama];
        const teksDi = (alamat) => {
            const b = new Uint8Array(ekspor.memory.buffer);
            const akhir = b.indexOf(0, alamat);
            return new TextDecoder().decode(b.subarray(alamat, akhir));
        };
        return (...argumen) => {
            const dipinjam = [];
            const nilai = argumen.map((a, i) => {
                if (jenisArgumen[i] !== 'string') return a;
                const b = new TextEncoder().encode(String(a));
                const alamat = ekspor.malloc(b.length + 1);
                const memori = new Uint8Array(ekspor.memory.buffer);
                memori.set(b, alamat);
                memori[alamat + b.length] = 0;
                dipinjam.push(alamat);
                return alamat;
            });
            try {
                const hasil = fungsi(...nilai);
                return kembali === 'string' ? teksDi(hasil) : kembali === null ? undefined : hasil;
            } finally {
                for (const alamat of dipinjam) ekspor.free(alamat);
            }
        };
    }

    function mulai({modul, sumber}) {
        window.antrianSumber = sumber;
        window.antrianModul = () => WebAssembly.compile(modul);
        window.AntrianModul = (opsi) => new Promise((selesai) => {
            let ekspor = null;
            const impor = {
                wasi_snapshot_preview1: wasi(() => ekspor.memory),
                antrian: {
                    tempatKode: () => (opsi.tempatKode ? opsi.tempatKode(new Error().stack) : 0),
                    barisKode: (tempat) => (opsi.barisKode ? opsi.barisKode(tempat) : 0),
                    rekursiKode: () => (opsi.rekursiKode ? opsi.rekursiKode() : 0),
                },
            };
            opsi.instantiateWasm(impor, (instance) => {
                ekspor = instance.exports;
                ekspor._initialize();
                selesai({cwrap: (nama, kembali, jenis) => cwrap(ekspor, nama, kembali, jenis)});
            });
        });
        for (const nama of ['code.js', 'layout.js', 'page.js']) {
            const skrip = document.createElement('script');
            skrip.src = nama;
            skrip.async = false;  // in this order
            document.body.append(skrip);
        }
    }

    addEventListener('message', ({data, source}) => {
        if (source === parent && data?.modul && !window.antrianSumber) mulai(data);
    });
    parent.postMessage({jelajahSiap: true}, '*');
})();
