// The command line, Perintah: a line given runs when Enter is pressed, and
// stays if it is refused, to be corrected; ArrowUp and ArrowDown bring
// back the lines given before; a text of several lines pasted runs line by
// line, as a script does in the console. What runs a line is page.js's.
'use strict';

const BarisPerintah = (() => {
    const perintah = document.getElementById('perintah');

    // Ties the command line to `perintahkan(...lines)`, which runs lines and
    // returns the answer to the last (or a promise of it), and `sibuk()`,
    // whether a command is still running.
    function pasang(perintahkan, sibuk) {
        // The lines given, oldest first; `dariRiwayat` is the one shown, or
        // riwayat.length for the line being typed, kept in `diketik`.
        const riwayat = [];
        let dariRiwayat = 0;
        let diketik = '';

        // On a touch screen, Enter also puts the keyboard away, so that the
        // drawing can be seen.
        const layarSentuh = matchMedia('(pointer: coarse)');

        document.getElementById('baris').addEventListener('submit', (e) => {
            e.preventDefault();
            if (perintah.disabled) return;
            const baris = perintah.value;
            if (sibuk()) return;
            if (baris.trim() !== '' && riwayat.at(-1) !== baris) riwayat.push(baris);
            dariRiwayat = riwayat.length;
            const kosongkan = (jawaban) => {
                if (!jawaban?.refusal && perintah.value === baris) perintah.value = '';
            };
            const jawaban = perintahkan(baris);
            if (jawaban instanceof Promise) jawaban.then(kosongkan);
            else kosongkan(jawaban);
            if (layarSentuh.matches) perintah.blur();
        });

        perintah.addEventListener('keydown', (e) => {
            if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
            const ke = dariRiwayat + (e.key === 'ArrowUp' ? -1 : 1);
            if (ke < 0 || ke > riwayat.length) return;
            e.preventDefault();
            if (dariRiwayat === riwayat.length) diketik = perintah.value;
            dariRiwayat = ke;
            perintah.value = ke === riwayat.length ? diketik : riwayat[ke];
            perintah.setSelectionRange(perintah.value.length, perintah.value.length);
        });

        // What was typed before and after the cursor belongs to the first
        // and the last line pasted.
        perintah.addEventListener('paste', (e) => {
            const teks = e.clipboardData?.getData('text/plain') ?? '';
            if (!/\n/.test(teks) || perintah.disabled) return;
            e.preventDefault();
            const nilai = perintah.value;
            const semua = nilai.slice(0, perintah.selectionStart ?? nilai.length) + teks +
                nilai.slice(perintah.selectionEnd ?? nilai.length);
            const barisan = semua.split(/\r?\n/);
            if (barisan.at(-1) === '') barisan.pop();
            perintah.value = '';
            perintahkan(...barisan);
        });
    }

    return {pasang};
})();
