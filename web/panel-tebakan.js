// The Tebakan panel: with Tebak on, a step is not shown until the learner
// has said what it does (tebak.js asks). Each trace keeps how far it has
// been shown (`terungkap`) and the answers given, so that going back and
// forth, or to an earlier operation, asks no step twice; at its last step
// the panel says the score. The trace lists only the steps shown so far.
'use strict';

const PanelTebakan = (() => {
    const $ = (id) => document.getElementById(id);
    const tombol = $('tebak');
    const wilayah = $('tebakan');
    const tanya = $('tanya');
    const pilihanDiv = $('pilihan');
    const hasil = $('hasil-tebak');
    let nyala = false;
    let menunggu = null;   // the question on screen: {jejak, i, soal, tampil}
    let saatDiubah = () => {};

    // What a trace holds of Tebak: how far it has been shown, the answers.
    const keadaan = (jejak) => (jejak.tebak ??= {terungkap: 0, jawaban: new Map()});

    // A trace starts to be guessed: from its first step.
    function mulai(jejak) {
        jejak.tebak = {terungkap: 0, jawaban: new Map()};
        batal();
    }

    // The last step of `jejak` that may be shown: all of them with Tebak off.
    function sampai(jejak) {
        if (!nyala || jejak === null) return Infinity;
        return keadaan(jejak).terungkap;
    }

    // The step to show for a move to step `i` of `jejak`: `i` itself if it
    // has been shown, or the steps up to it shown unasked; else the last
    // shown, with the question of the next on screen, and `tampil(j)` called
    // once it is answered.
    function menuju(jejak, i, tampil) {
        if (!nyala || jejak === null) return i;
        const k = keadaan(jejak);
        while (k.terungkap < i) {
            const j = k.terungkap + 1;
            const soal = k.jawaban.has(j) ? null : Tebak.soal(jejak, j);
            if (soal) {
                ajukan(jejak, j, soal, tampil);
                return k.terungkap;
            }
            k.terungkap = j;
            umumkanSkor(jejak, k);
        }
        return i;
    }

    // Once the last step of `jejak` is shown, the score, said once.
    function umumkanSkor(jejak, k) {
        if (k.terungkap < jejak.steps.length - 1 || k.selesai) return;
        k.selesai = true;
        wilayah.hidden = false;
        hasil.textContent = `${hasil.textContent} Selesai: ${Tebak.skor(k.jawaban)}.`.trim();
    }

    function ajukan(jejak, i, soal, tampil) {
        menunggu = {jejak, i, soal, tampil};
        document.documentElement.dataset.menebak = '';
        wilayah.hidden = false;
        tanya.textContent = `Tahap ${jejak.steps[i].number}: ${soal.tanya}`;
        hasil.textContent = '';
        delete hasil.dataset.benar;
        pilihanDiv.replaceChildren(...soal.pilihan.map((teks, n) => {
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = teks;
            b.addEventListener('click', () => jawab(jejak, i, soal, n, tampil));
            return b;
        }));
        pilihanDiv.firstChild?.focus({preventScroll: true});
        // Beside the trace, or under the drawing on a phone: in view.
        wilayah.scrollIntoView({block: 'nearest'});
        saatDiubah();
    }

    // The answer `n` to the question of step `i`: kept, said right or
    // wrong in words, and the step shown.
    function jawab(jejak, i, soal, n, tampil) {
        const k = keadaan(jejak);
        const benar = n === soal.benar;
        k.jawaban.set(i, benar);
        k.terungkap = Math.max(k.terungkap, i);
        lepas();
        hasil.dataset.benar = benar ? 'ya' : 'tidak';
        hasil.textContent = benar
            ? `Benar: ${soal.pilihan[soal.benar]}.`
            : `Salah: yang terjadi ${soal.pilihan[soal.benar]}, bukan ${soal.pilihan[n]}.`;
        umumkanSkor(jejak, k);
        tampil(i);
        const maju = $('maju');
        (maju.disabled ? $('perintah') : maju).focus({preventScroll: true});
        saatDiubah();
    }

    // The question on screen is dropped (the reader went back, or another
    // trace is shown); it is asked again at the next move forward.
    function batal() {
        if (menunggu === null) return;
        lepas();
        wilayah.hidden = hasil.textContent === '';
    }

    function lepas() {
        menunggu = null;
        delete document.documentElement.dataset.menebak;
        pilihanDiv.replaceChildren();
        tanya.textContent = '';
    }

    // A node clicked in the drawing while a question is on screen: the one
    // choice that ends at it (points at it or deletes it) is the answer; of
    // several, the first takes the focus, to be chosen among them.
    $('gambar').addEventListener('click', (e) => {
        const nomor = e.target.closest?.('.node[data-number]')?.dataset.number;
        if (menunggu === null || nomor === undefined) return;
        const {jejak, i, soal, tampil} = menunggu;
        const cocok = soal.ujung.flatMap((ujung, n) => (String(ujung) === nomor ? [n] : []));
        if (cocok.length === 1) jawab(jejak, i, soal, cocok[0], tampil);
        else if (cocok.length > 1) pilihanDiv.children[cocok[0]].focus();
    });

    // Turns Tebak on or off; `jejak`, the trace shown, starts again from its
    // first step when it is turned on.
    function atur(hidup, jejak) {
        nyala = hidup;
        tombol.setAttribute('aria-pressed', String(hidup));
        lepas();
        hasil.textContent = hidup ? 'Tebak nyala: sebelum tiap tahap, tebak dulu apa yang terjadi.' : '';
        delete hasil.dataset.benar;
        wilayah.hidden = !hidup;
        if (hidup && jejak !== null) mulai(jejak);
    }

    return {
        atur, mulai, menuju, sampai, batal,
        aktif: () => nyala,
        menunggu: () => menunggu !== null,
        // Calls `f` when the panel's room changes (a question shown or gone).
        saatDiubah: (f) => { saatDiubah = f; },
    };
})();
