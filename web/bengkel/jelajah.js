// The workshop's explorer: jelajah.html is antrian.html's page, with its
// own scripts (code.js, layout.js, page.js) unchanged, run on the module
// that the workshop built from the learner's list.cpp (pekerja.js) instead
// of the one antrian.html carries. The workshop shows it in a frame, and
// makes the frame anew for each build; this script asks the workshop for
// the module (a message to its parent, answered with {modul: the module's
// bytes, sumber: {berkas, baris, tabel, blok, fungsi}} as sumber.js gives them in
// antrian.html), then gives page.js what antrian.html's own scripts would:
//   antrianSumber     the list's file, its lines and variables;
//   antrianModul()    nothing to compile here;
//   AntrianModul(o)   a promise of {penjalan}: the module, run in a Web
//                     Worker of its own (penjalan.js), so that nothing the
//                     learner's code does holds up the page, with
//                     jalankan(baris), a promise of the module's answer;
//                     antrian(), the list as the last answer left it; and
//                     hentikan(), which ends the command running at once.
// and loads page.js with the scripts it needs.
//
// Hentikan ends the worker, with the command it runs; a new worker runs the
// commands of the session that ran to their end again, unseen, so that the
// session goes on as it was before that command.
'use strict';

(() => {
    const DIHENTIKAN = 'Dihentikan dengan Hentikan: Antrian kembali seperti sebelum perintah ini.';

    // The module `modul`, with the lines and variables `sumber`, run in a
    // worker made anew whenever Hentikan ends one.
    function penjalan(modul, sumber) {
        let pekerja = null;
        let daftar = '';          // the list after the last answer
        let menjejak = false;     // whether the trace is on, as the last answer said
        let nomor = 0;            // of the last command sent
        const menunggu = new Map();  // id -> {baris, terima, tolak}, in the order sent
        const selesai = [];       // the command lines that ran to their end
        let rusak = null;         // why a worker made anew could not start

        function dariPekerja({data}) {
            const tunggu = menunggu.get(data.id);
            if (!tunggu) return;
            menunggu.delete(data.id);
            if (data.galat !== undefined) {
                tunggu.tolak(new Error(data.galat));
                return;
            }
            daftar = data.daftar;
            if (tunggu.ulang) return;
            selesai.push(tunggu.baris);
            menjejak = JSON.parse(data.jawaban).tracing;
            tunggu.terima(data.jawaban);
        }

        function kirim(baris, tunggu) {
            menunggu.set(++nomor, {baris, ...tunggu});
            pekerja.postMessage({jalankan: {id: nomor, baris}});
        }

        // A new worker, which answers once the module is ready.
        function baru() {
            pekerja = new Worker(URL.createObjectURL(new Blob([antrianPenjalan], {type: 'text/javascript'})));
            return new Promise((siap, gagal) => {
                pekerja.onmessage = (pesan) => {
                    if ('siap' in pesan.data) {
                        daftar = pesan.data.siap;
                        pekerja.onmessage = dariPekerja;
                        siap();
                    } else if (pesan.data.gagal) {
                        gagal(new Error(pesan.data.gagal));
                    }
                };
                pekerja.onerror = (e) => gagal(new Error(e.message));
                // A copy, kept for the next worker.
                pekerja.postMessage({mulai: {modul, tabel: sumber.tabel, blok: sumber.blok, fungsi: sumber.fungsi}});
            });
        }

        const antarmuka = {
            jalankan: (baris) => new Promise((terima, tolak) => {
                if (rusak) tolak(rusak);
                else kirim(baris, {terima, tolak});
            }),
            antrian: () => daftar,
            hentikan() {
                if (menunggu.size === 0) return;
                pekerja.terminate();
                const dihentikan = JSON.stringify({
                    output: '', refusal: DIHENTIKAN, tracing: menjejak, ended: false, trace: null,
                    faults: [], stop: null, lastSteps: [],
                });
                for (const tunggu of menunggu.values()) {
                    if (!tunggu.ulang) tunggu.terima(dihentikan);
                }
                menunggu.clear();
                // The session again, up to the command ended; the commands
                // sent from now on follow it.
                baru().catch((galat) => {
                    rusak = galat;
                    for (const tunggu of menunggu.values()) tunggu.tolak(galat);
                    menunggu.clear();
                });
                for (const baris of selesai) kirim(baris, {ulang: true, terima() {}, tolak() {}});
            },
        };
        return baru().then(() => antarmuka);
    }

    function mulai({modul, sumber}) {
        window.antrianSumber = sumber;
        window.antrianModul = () => Promise.resolve(null);
        window.AntrianModul = () => penjalan(modul, sumber).then((p) => ({penjalan: p}));
        for (const nama of skripHalaman) {
            const skrip = document.createElement('script');
            skrip.src = nama;
            skrip.async = false;  // in this order
            document.body.append(skrip);
        }
    }

    // The page's own scripts, which susun.mjs names.
    const skripHalaman = document.currentScript.dataset.skrip.split(' ');

    addEventListener('message', ({data, source}) => {
        if (source === parent && data?.modul && !window.antrianSumber) mulai(data);
    });
    parent.postMessage({jelajahSiap: true}, '*');
})();
