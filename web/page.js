// The page's script: its commands, and what ties the panels together. Each
// command line goes to the explorer's C++ code (src/explorer/page.h,
// compiled to WebAssembly), which runs it on the real list and answers in
// JSON with what it printed, any refusal and the trace; the list itself,
// bounded as in the console, comes from the same code. The panels show the
// answer: the output (panel-keluaran.js), the trace and Variabel
// (panel-jejak.js), the source (panel-kode.js) and the drawing
// (panel-gambar.js, with layout.js's shapes); which line of the list's
// source each step was taken on is code.js's; the command line's keys are
// baris-perintah.js's, presentation and printing presentasi.js's. Here are
// the commands, the buttons and keys, the step shown, Putar, the earlier
// operations, and the module. The module answers
// at once, in this page; or, in the workshop, where it runs in a worker of
// its own, later (a promise), while the page goes on answering and
// Hentikan can end the command.
'use strict';

(() => {
    // A command is at most 256 characters, and the C++ code refuses a longer
    // line. The page hands it no more than this, so that a huge paste never
    // reaches the module whole; a line cut here is still over 256.
    const KIRIMAN_MAKS = 4096;

    const $ = (id) => document.getElementById(id);
    const perintah = $('perintah');
    const angka = $('angka');
    const kanvas = $('kanvas');
    const mundur = $('mundur');
    const maju = $('maju');
    const hentikan = $('hentikan');
    const bantuan = $('bantuan');
    const putar = $('putar');
    const kecepatan = $('kecepatan');
    const pilihOperasi = $('operasi');

    let modul = null;       // the module's two functions, once it is ready
    let sibuk = false;      // a command runs in the module's worker
    let menjejak = false;   // whether the trace is on
    let jejak = null;       // the trace of the last traced operation, or null
    let langkahIni = 0;     // the step shown, an index into jejak.steps
    let gambarTertunda = false;
    // The traced operations of the session, the last OPERASI_MAKS, each
    // {baris, jejak}, for stepping through one again.
    const OPERASI_MAKS = 20;
    const operasi = [];
    let catatSesi = () => {};  // notes a line the explorer took (sesi.js)
    // Lines given before the module is ready, which run once it is: the
    // command line takes them from the page's first frame (those given
    // before this script ran, mulai.js kept).
    const antreanAwal = window.antrianAwal ?? [];

    // Runs one command line and keeps what the page shows of it; the drawing
    // is up to the caller. Returns the module's answer (or, from a module in
    // a worker, a promise of it), or null once the module has stopped.
    function jalankan(baris) {
        if (modul === null) return null;
        PanelKeluaran.tambah('baris', 'jelajah> ' + baris.slice(0, 300));
        let teks;
        try {
            teks = modul.jalankan(baris.slice(0, KIRIMAN_MAKS));
        } catch (galat) {
            return modulBerhenti(galat);
        }
        if (teks instanceof Promise) return teks.then((t) => terima(baris, t), modulBerhenti);
        return terima(baris, teks);
    }

    // The module itself failed: a trap, or the engine's stack used up by a
    // list's recursion that never ends. Nothing it holds can be trusted any
    // more, so the page says so and takes no command.
    function modulBerhenti(galat) {
        PanelKeluaran.tambah('penolakan', `Modul berhenti: ${galat.message ?? galat}. ` +
            'Muat ulang halaman untuk mulai lagi.');
        modul = null;
        perintah.disabled = true;
        perintah.placeholder = 'Modul berhenti: muat ulang halaman';
        PanelKeluaran.keAkhir();
        return null;
    }

    // The module's answer to `baris`, kept and shown.
    function terima(baris, teks) {
        const jawaban = JSON.parse(teks);
        PanelKeluaran.tulis(baris, jawaban);
        if (!jawaban.refusal && baris.trim() !== '') catatSesi(baris);
        menjejak = jawaban.tracing;
        if (jawaban.trace) {
            // Each step with the lines it was taken on, as the page marks them.
            const steps = jawaban.trace.steps.map((langkah) => ({...langkah, letak: Kode.letak(langkah.lines)}));
            aturPutar(false);
            jejak = {...jawaban.trace, steps, faults: jawaban.faults, stop: jawaban.stop};
            operasi.push({baris, jejak});
            if (operasi.length > OPERASI_MAKS) operasi.shift();
            langkahIni = jejak.steps.length - 1;
            // With Tebak on, the operation is shown from its first step,
            // each further one guessed first.
            if (PanelTebakan.aktif()) {
                PanelTebakan.mulai(jejak);
                langkahIni = 0;
            }
        } else if (!jawaban.tracing) {
            aturPutar(false);
            jejak = null;
        }
        return jawaban;
    }

    // --- The step shown ------------------------------------------------------

    // Shows step `i`. Mundur and Maju stay where they were on the screen,
    // so that the next tap lands on them too, whatever the new step's
    // caption takes below them.
    // With Tebak on, a step not shown yet is asked first (panel-tebakan.js),
    // and shown once answered.
    function pilihLangkah(i) {
        if (jejak === null || i < 0 || i >= jejak.steps.length) return;
        if (i < langkahIni) PanelTebakan.batal();
        i = PanelTebakan.menuju(jejak, i, pilihLangkah);
        if (i === langkahIni) return;
        langkahIni = i;
        const dulu = maju.getBoundingClientRect().top;
        gambarSekarang();
        const geser = maju.getBoundingClientRect().top - dulu;
        if (Math.abs(geser) > 0.5) scrollBy({top: geser, behavior: 'instant'});
        tampakkanPanggung();
    }

    // While stepping, the drawing, the step's caption and Mundur and Maju
    // stay in view together where the screen is short (a phone, a page
    // zoomed in): the page scrolls to them if they are not, or, where they
    // do not fit together, so that Mundur and Maju are at the bottom.
    function tampakkanPanggung() {
        const atas = kanvas.getBoundingClientRect().top;
        const bawah = maju.getBoundingClientRect().bottom;
        const muat = bawah - atas <= innerHeight;
        if (bawah <= innerHeight + 0.5 && (atas >= -0.5 || !muat)) return;
        scrollBy({top: muat ? atas : bawah - innerHeight, behavior: 'instant'});
    }

    // Draws the step shown, or the list as it is, and lists the trace.
    function gambarSekarang() {
        gambarTertunda = false;
        if (modul === null) return;  // drawn once the module is ready
        const langkah = jejak !== null ? jejak.steps[langkahIni] : undefined;
        PanelJejak.tulis({jejak, langkahIni, menjejak, sampai: jejak === null ? 0 : PanelTebakan.sampai(jejak)});
        tulisOperasi();
        putar.disabled = jejak === null || jejak.steps.length < 2;
        if (langkah) {
            PanelGambar.gambar(langkah.list, langkah.change, jejak, langkahIni);
        } else {
            PanelGambar.gambar(JSON.parse(modul.antrian()), null);
        }
    }

    // The traced operations of the session, the one shown chosen.
    function tulisOperasi() {
        pilihOperasi.parentElement.hidden = operasi.length < 2;
        if (pilihOperasi.options.length !== operasi.length ||
            operasi.some((o, n) => pilihOperasi.options[n].dataset.baris !== o.baris)) {
            pilihOperasi.replaceChildren(...operasi.map((o, n) => {
                const pilihan = new Option(`${n + 1}. ${o.baris}`, String(n));
                pilihan.dataset.baris = o.baris;
                return pilihan;
            }));
        }
        pilihOperasi.selectedIndex = operasi.findIndex((o) => o.jejak === jejak);
    }
    pilihOperasi.addEventListener('change', () => {
        const dipilih = operasi[Number(pilihOperasi.value)];
        if (!dipilih) return;
        aturPutar(false);
        PanelTebakan.batal();
        jejak = dipilih.jejak;
        langkahIni = Math.min(jejak.steps.length - 1, PanelTebakan.sampai(jejak));
        gambarSekarang();
    });

    // Putar: the next step every `kecepatan` ms, until the last; with Tebak
    // on, each question waits for its answer.
    let detakPutar = null;
    const memutar = () => putar.getAttribute('aria-pressed') === 'true';
    function aturPutar(nyala) {
        clearTimeout(detakPutar);
        detakPutar = null;
        putar.setAttribute('aria-pressed', String(nyala));
        if (!nyala || jejak === null) return;
        if (langkahIni >= jejak.steps.length - 1) pilihLangkah(0);
        detakPutar = setTimeout(detak, Number(kecepatan.value));
    }
    function detak() {
        detakPutar = null;
        if (!memutar() || jejak === null) return;
        if (PanelTebakan.menunggu()) return;  // goes on once answered
        pilihLangkah(langkahIni + 1);
        lanjutkanPutar();
    }
    // Stops at the last step; else the next tick, unless a question waits.
    function lanjutkanPutar() {
        if (langkahIni >= jejak.steps.length - 1) aturPutar(false);
        else if (!PanelTebakan.menunggu()) detakPutar = setTimeout(detak, Number(kecepatan.value));
    }
    putar.addEventListener('click', () => aturPutar(!memutar()));
    $('tebak').addEventListener('click', () => {
        aturPutar(false);
        PanelTebakan.atur(!PanelTebakan.aktif(), jejak);
        if (jejak !== null && PanelTebakan.aktif()) langkahIni = 0;
        gambarSekarang();
    });
    // Once a question is answered, the step is shown (pilihLangkah) and
    // Putar goes on.
    PanelTebakan.saatDiubah(() => {
        if (memutar() && detakPutar === null && jejak !== null) lanjutkanPutar();
    });

    function jadwalkanGambar() {
        if (gambarTertunda) return;
        gambarTertunda = true;
        requestAnimationFrame(gambarSekarang);
    }

    // --- Commands, buttons and keys -----------------------------------------

    // Runs commands as the user gave them, draws at once, and notes how long
    // both took (data-waktu-perintah-ms on <html>). Returns the answer to the
    // last; from a module in a worker, a promise of it, the page busy until
    // then: no other command starts, and Hentikan is shown. Nothing runs
    // while the page is busy (null).
    function perintahkan(...barisan) {
        if (sibuk) return null;
        if (modul === null) {
            if (!perintah.disabled) antreanAwal.push(...barisan);
            return null;
        }
        const mulai = performance.now();
        const selesai = (jawaban) => {
            gambarSekarang();
            PanelKeluaran.keAkhir();
            document.documentElement.dataset.waktuPerintahMs = (performance.now() - mulai).toFixed(2);
            return jawaban;
        };
        let jawaban = null;
        for (let i = 0; i < barisan.length; ++i) {
            jawaban = jalankan(barisan[i]);
            if (jawaban instanceof Promise) {
                return sibukSampai(lanjutkan(jawaban, barisan.slice(i + 1)).then(selesai));
            }
            if (jawaban === null) break;
        }
        return selesai(jawaban);
    }

    // The answer to the last of `barisan`, run one after another once
    // `jawaban`, the promise of the answer before them, is kept.
    async function lanjutkan(jawaban, barisan) {
        let terakhir = await jawaban;
        for (const baris of barisan) {
            if (terakhir === null) break;
            terakhir = await jalankan(baris);
        }
        return terakhir;
    }

    // The page, busy until `janji` is settled; the keyboard stays where it
    // was.
    function sibukSampai(janji) {
        sibuk = true;
        hentikan.hidden = false;
        document.documentElement.dataset.sibuk = '';
        return janji.finally(() => {
            sibuk = false;
            const diHentikan = document.activeElement === hentikan;
            hentikan.hidden = true;
            delete document.documentElement.dataset.sibuk;
            if (diHentikan && !perintah.disabled) perintah.focus();
        });
    }
    hentikan.addEventListener('click', () => modul?.hentikan?.());

    BarisPerintah.pasang(perintahkan, () => sibuk);

    for (const tombol of document.querySelectorAll('[data-perintah]')) {
        tombol.addEventListener('click', () => {
            if (perintah.disabled) return;
            const n = angka.value.trim() === '' ? '' : ' ' + angka.value.trim();
            perintahkan(tombol.dataset.perintah + ('angka' in tombol.dataset ? n : ''));
        });
    }
    // The examples of the help: each closes it and runs.
    bantuan.addEventListener('click', (e) => {
        const contoh = e.target.closest('[data-contoh]');
        if (!contoh || perintah.disabled) return;
        bantuan.close();
        perintahkan(contoh.dataset.contoh);
    });

    mundur.addEventListener('click', () => pilihLangkah(langkahIni - 1));
    maju.addEventListener('click', () => pilihLangkah(langkahIni + 1));
    document.addEventListener('keydown', (e) => {
        if (e.target instanceof HTMLInputElement || e.altKey || e.ctrlKey || e.metaKey) return;
        if (e.key === 'ArrowLeft') {
            pilihLangkah(langkahIni - 1);
            e.preventDefault();
        } else if (e.key === 'ArrowRight') {
            pilihLangkah(langkahIni + 1);
            e.preventDefault();
        } else if ((e.key === 'Home' || e.key === 'End') && jejak !== null && !bantuan.open &&
                   e.target !== PanelKode.unsur && e.target !== PanelKeluaran.unsur) {  // those two scroll
            pilihLangkah(e.key === 'Home' ? 0 : jejak.steps.length - 1);
            e.preventDefault();
        } else if (e.key === ' ' && !bantuan.open && !putar.disabled &&
                   !(e.target instanceof HTMLButtonElement || e.target instanceof HTMLSelectElement) &&
                   e.target !== PanelKode.unsur && e.target !== PanelKeluaran.unsur) {  // a button's own, a scroll
            aturPutar(!memutar());
            e.preventDefault();
        } else if ((e.key === 'p' || e.key === 'P') && !bantuan.open) {
            Presentasi.atur(!Presentasi.nyala());
            e.preventDefault();
        } else if (e.key === 'Escape' && Presentasi.nyala()) {
            Presentasi.atur(false);
        }
    });

    Presentasi.saatDiubah(jadwalkanGambar);
    addEventListener('resize', jadwalkanGambar);
    // The drawing's room also changes with what stands around it (the
    // caption, the panels' text growing with the drawing): drawn again when
    // its box does, not when a scroll bar comes or goes inside it.
    new ResizeObserver(() => {
        if (PanelGambar.ruangnyaBerubah()) jadwalkanGambar();
    }).observe(kanvas);
    // On a short screen the legend starts folded.
    if (matchMedia('(max-height: 639.98px)').matches) $('keterangan').open = false;
    $('keterangan').addEventListener('toggle', jadwalkanGambar);

    // On a phone the code starts folded, under the drawing.
    if (!matchMedia('(min-width: 50rem)').matches) $('kode-lipat').open = false;
    $('kode-lipat').addEventListener('toggle', jadwalkanGambar);
    PanelKode.tulis(antrianSumber);
    // A click on a line of code, or on a step, goes to that step: the first
    // step taken on the line.
    PanelKode.saatDipilih((baris) => {
        if (jejak === null) return;
        const i = jejak.steps.findIndex((langkah) => Kode.dataBaris(langkah.letak) === baris);
        if (i >= 0) pilihLangkah(i);
    });
    PanelJejak.saatDipilih(pilihLangkah);

    catatSesi = Sesi.pasang(perintahkan, (kelas, teks) => {
        PanelKeluaran.tambah(kelas, teks);
        PanelKeluaran.keAkhir();
    });

    // The command line takes the keyboard from the page's first frame (so
    // as not to lay the page out before it), unless the page is in a frame
    // that the reader is not using (the workshop's, while its editor is);
    // what is typed before the module is ready runs when it is.
    requestAnimationFrame(() => {
        const diam = document.activeElement === document.body || document.activeElement === null;
        if (diam && (window.parent === window || document.hasFocus())) perintah.focus();
    });

    // The module is inside this page, compressed: sumber.js unpacks and
    // compiles it (antrianModul), no file is fetched. It is instantiated
    // here, and given the function that finds the place of the list's code
    // on the stack.
    // data-siap-ms on <html> says when it is ready, in ms after the page
    // began to load.
    const muatModul = (dikompilasi) => AntrianModul({
        instantiateWasm(impor, terima) {
            dikompilasi
                .then((kompilasi) => WebAssembly.instantiate(kompilasi, impor))
                .then((instance) => terima(instance))
                .catch((galat) => {
                    perintah.disabled = true;
                    antreanAwal.length = 0;
                    perintah.placeholder = 'Peramban ini tidak bisa menjalankan Antrian ' +
                        '(perlu Chrome 95, Firefox 113, Safari 16.4 atau lebih baru)';
                    PanelKeluaran.tambah('penolakan', `Modul tidak bisa dimuat: ${galat}`);
                });
            return {};
        },
        tempatBlok: (penjaga, panggilan) => Kode.tempatBlok(penjaga, panggilan, antrianSumber.blok),
        barisKode: (tempat) => Kode.baris(tempat, antrianSumber.tabel),
    }).then((m) => {
        if (m.penjalan) {
            // The workshop's, in a worker, which hands in the variables
            // itself.
            modul = m.penjalan;
        } else {
            modul = {
                jalankan: m.cwrap('jalankan', 'string', ['string']),
                antrian: m.cwrap('antrian', 'string', []),
            };
            // The variables of the list's functions, for the steps of its own
            // pointers.
            const kenal = m.cwrap('kenalVariabel', null,
                                  ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'string']);
            for (const [awal, akhir, variabel] of antrianSumber.fungsi ?? []) {
                for (const [nama, offset, jenis, ukuran, dari, sampai] of variabel) {
                    kenal(awal, akhir, offset, jenis, ukuran, dari, sampai, nama);
                }
            }
        }
        perintah.placeholder = 'misalnya: kanan 40';
        document.documentElement.dataset.siapMs = performance.now().toFixed(1);
        // Lines given before run now, and draw once; otherwise the list,
        // empty, is drawn.
        if (antreanAwal.length > 0) {
            perintahkan(...antreanAwal.splice(0));
        } else {
            gambarSekarang();
        }
    });

    // The page is on screen before this script runs (mulai.js runs it from
    // the first frame). Unpacking starts at once: the module compiles beside
    // the page. Where the page was not shown yet (the workshop's frame loads
    // the scripts itself), the module's own script and the first drawing
    // wait for its first frame (or half a second, in a tab not shown), so
    // that they do not hold it back.
    const kompilasi = antrianModul();
    let dimulai = false;
    const mulai = () => {
        if (dimulai) return;
        dimulai = true;
        muatModul(kompilasi);
    };
    if (window.antrianAwal) {
        mulai();
    } else {
        requestAnimationFrame(() => setTimeout(mulai));
        setTimeout(mulai, 500);
    }

    // For a teacher's console, or a script: antrian.jalankan('kanan 5')
    // runs a command as the command line does, and draws, and shows the
    // output's end, at the next frame.
    window.antrian = {
        jalankan(baris) {
            const jawaban = jalankan(String(baris));
            if (jawaban instanceof Promise) {
                return jawaban.then((j) => (jadwalkanGambar(), PanelKeluaran.keAkhirNanti(), j));
            }
            jadwalkanGambar();
            PanelKeluaran.keAkhirNanti();
            return jawaban;
        },
    };
})();
