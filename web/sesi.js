// A session as a link or a file: the commands in the page's address after
// `#`, separated by `;` (antrian.html#kanan%2040;kanan%2012;jejak), run when
// the page opens or its address changes, each as if typed; Salin tautan
// copies the link that replays the session so far, Simpan perintah saves
// its commands as a text file, one a line, and Buka perintah runs such a
// file. A scenario is bounded as typing is: at most 200 commands, each
// refused over 256 characters by the explorer as a typed one is; nothing in
// it runs but the explorer's commands. The reading and writing are
// testable under node (tests/sesi.test.mjs); `pasang` ties them to the page.
'use strict';

const Sesi = (() => {
    const PERINTAH_MAKS = 200;

    // The lines of a scenario as commands: blank ones left out, at most
    // PERINTAH_MAKS: {barisan, catatan}, catatan a note of what was left
    // out, or ''.
    function batasi(barisan) {
        const isi = barisan.filter((b) => b.trim() !== '');
        const catatan = isi.length > PERINTAH_MAKS
            ? `Skenario memuat ${isi.length} perintah; hanya ${PERINTAH_MAKS} yang pertama dijalankan.`
            : '';
        return {barisan: isi.slice(0, PERINTAH_MAKS), catatan};
    }

    // The commands of an address's fragment ("#kanan%2040;jejak"), each
    // percent-decoded; a part that is not valid percent-encoding is taken
    // as it stands (the explorer then refuses it as typed).
    function dariAlamat(fragmen) {
        const isi = fragmen.replace(/^#/, '');
        if (isi === '') return {barisan: [], catatan: ''};
        return batasi(isi.split(';').map((bagian) => {
            try {
                return decodeURIComponent(bagian);
            } catch {
                return bagian;
            }
        }));
    }

    // The commands of a text file, one a line.
    const dariTeks = (teks) => batasi(teks.split(/\r?\n/));

    // The address `alamat` (its own fragment dropped) that runs `barisan`.
    function tautan(alamat, barisan) {
        const dasar = alamat.replace(/#.*$/, '');
        return `${dasar}#${barisan.map((b) => encodeURIComponent(b)).join(';')}`;
    }

    // The page's part: `jalankan(...barisan)` runs commands as typed,
    // `tambah(kelas, teks)` notes something in the output. Returns
    // catat(baris), which the page calls with each line the explorer
    // took (not refused, not blank).
    function pasang(jalankan, tambah) {
        const $ = (id) => document.getElementById(id);
        const sesi = [];
        const jalankanSkenario = ({barisan, catatan}) => {
            if (catatan) tambah('penolakan', catatan);
            if (barisan.length > 0) jalankan(...barisan);
        };
        // In the workshop's frame, a link is to the workshop, which hands
        // its fragment to the frame.
        const alamatHalaman = () => (window.parent !== window
            ? new URL('bengkel.html', location.href).href : location.href);
        const keluaranTautan = $('tautan');
        $('salin-tautan').addEventListener('click', async () => {
            const teks = tautan(alamatHalaman(), sesi);
            // Shown at once, to copy by hand where the browser does not
            // let the page write the clipboard.
            keluaranTautan.hidden = false;
            keluaranTautan.textContent = `Salin tautan ini: ${teks}`;
            try {
                await navigator.clipboard.writeText(teks);
                keluaranTautan.textContent = `Tautan disalin: ${teks}`;
            } catch { /* shown to copy by hand */ }
        });
        $('simpan-sesi').addEventListener('click', () => {
            const alamat = URL.createObjectURL(new Blob([sesi.map((b) => b + '\n').join('')], {type: 'text/plain'}));
            const a = document.createElement('a');
            a.href = alamat;
            a.download = 'antrian-perintah.txt';
            a.click();
            setTimeout(() => URL.revokeObjectURL(alamat), 1000);
        });
        const berkas = $('berkas-sesi');
        $('buka-sesi').addEventListener('click', () => berkas.click());
        berkas.addEventListener('change', async () => {
            const f = berkas.files[0];
            berkas.value = '';
            if (f) jalankanSkenario(dariTeks(await f.text()));
        });
        addEventListener('hashchange', () => jalankanSkenario(dariAlamat(location.hash)));
        jalankanSkenario(dariAlamat(location.hash));
        return (baris) => sesi.push(baris);
    }

    return {dariAlamat, dariTeks, tautan, pasang, PERINTAH_MAKS};
})();

if (typeof module !== 'undefined') module.exports = Sesi;
