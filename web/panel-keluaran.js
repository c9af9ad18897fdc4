// The output panel, Keluaran: each command line as it was typed, then what
// the command printed, its refusal, and what went wrong in the list's code
// (its faults, the last steps before a stop with the trace off, the stop);
// the latest 400 entries. `bantuan` opens the help over the page instead.
'use strict';

const PanelKeluaran = (() => {
    const MAKS = 400;
    const keluaran = document.getElementById('keluaran');
    const bantuan = document.getElementById('bantuan');

    // Adds one entry, of class `kelas` ('baris' a command line,
    // 'penolakan' a refusal or a fault, or '').
    function tambah(kelas, teks) {
        const div = document.createElement('div');
        if (kelas) div.className = kelas;
        div.textContent = teks;
        keluaran.append(div);
    }

    // The module's answer to `baris`, under the line itself.
    function tulis(baris, jawaban) {
        const kata = baris.trim().split(/\s+/)[0];
        if (kata === 'bantuan' && !jawaban.refusal) {
            // The help opens over the page, all of it in view, rather than
            // in the small output panel.
            tambah('', '(Bantuan dibuka)');
            if (!bantuan.open) bantuan.showModal();
        } else if (jawaban.output) {
            tambah('', jawaban.output.replace(/\n$/, ''));
        }
        if (jawaban.refusal) tambah('penolakan', jawaban.refusal);
        if (jawaban.lastSteps.length > 0) {
            tambah('', ['tahap terakhir sebelum dihentikan:', ...jawaban.lastSteps.map(Kode.sebutLangkah)].join('\n  '));
        }
        for (const galat of jawaban.faults) tambah('penolakan', `! ${Kode.sebutGalat(galat)}`);
        if (jawaban.stop) tambah('penolakan', `! ${Kode.sebutGalat(jawaban.stop)}`);
        if (jawaban.ended) tambah('', 'Selesai: semua node dihapus, sesi baru dimulai.');
        while (keluaran.childElementCount > MAKS) keluaran.firstElementChild.remove();
    }

    // Scrolls to the latest entry: after a command, never while stepping,
    // so that what the reader scrolled to stays.
    function keAkhir() {
        keluaran.scrollTop = keluaran.scrollHeight;
    }

    // The same at the next frame, once however many commands come before
    // it (a script's, from the console): each scroll at once would lay the
    // page out again.
    let keAkhirTertunda = false;
    function keAkhirNanti() {
        if (keAkhirTertunda) return;
        keAkhirTertunda = true;
        requestAnimationFrame(() => {
            keAkhirTertunda = false;
            keAkhir();
        });
    }

    return {tambah, tulis, keAkhir, keAkhirNanti, unsur: keluaran};
})();
