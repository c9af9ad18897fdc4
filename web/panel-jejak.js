// The trace panel, Jejak: the steps of the last operation traced, one item
// a step (the step shown marked), what went wrong after them, the caption
// of the step shown with Mundur and Maju (its notation, and in words:
// kalimat.js), and Variabel, the other locals of the list's functions at
// that step; the code panel marks the step's line.
'use strict';

const PanelJejak = (() => {
    const $ = (id) => document.getElementById(id);
    const jejakOl = $('jejak');
    const hilangUl = $('hilang');
    const keadaanJejak = $('keadaan-jejak');
    const tombolJejak = $('tombol-jejak');
    const mundur = $('mundur');
    const maju = $('maju');
    const posisi = $('posisi');
    const variabelUl = $('variabel');
    let pilih = () => {};

    // The other locals at the step shown (a count, a flag), "langkah = 2",
    // those written at this step marked; the region is hidden where the
    // step has none.
    function tulisVariabel(variabel) {
        variabelUl.replaceChildren(...variabel.map((v) => {
            const li = document.createElement('li');
            li.dataset.var = v.name;
            if (v.changed) li.dataset.changed = '';
            li.textContent = `${v.name} = ${v.value}`;
            return li;
        }));
        variabelUl.parentElement.hidden = variabel.length === 0;
    }

    // One item of the trace: the step's text, in one span a change (broken
    // only between them, "HEAD = [5], ", never inside an expression), its
    // line after it (page.css), and the count of the steps left out before
    // it, if any.
    function butir(langkah, sebelumnya) {
        const li = document.createElement('li');
        li.value = langkah.number;
        for (const bagian of langkah.text.split(/(?<=, )/)) {
            const span = document.createElement('span');
            span.textContent = bagian;
            li.append(span);
        }
        li.dataset.line = Kode.dataBaris(langkah.letak);
        if (li.dataset.line) li.dataset.baris = Kode.teksBaris(langkah.letak);
        if (langkah.number !== sebelumnya + 1) {
            li.dataset.celah = `… ${langkah.number - sebelumnya - 1} tahap tidak ditampilkan …`;
        }
        return li;
    }

    // The trace `jejak` (or null), its step `langkahIni` shown, the trace
    // being on or not (`menjejak`); of its steps only those up to `sampai`
    // (the rest are still to be guessed), and what went wrong once all are.
    function tulis({jejak, langkahIni, menjejak, sampai = Infinity}) {
        jejakOl.replaceChildren();
        hilangUl.replaceChildren();
        tombolJejak.setAttribute('aria-pressed', String(menjejak));
        const tampak = jejak === null ? [] : jejak.steps.slice(0, sampai + 1);
        PanelKode.tandaiDilalui(tampak.map((l) => l.letak));
        if (jejak === null) {
            PanelKode.tandai(Kode.letak(null));
            tulisVariabel([]);
            keadaanJejak.textContent = menjejak
                ? 'Jejak nyala: langkah operasi berikutnya (kanan, kiri, cari, tampil, hapus) tampil di sini.'
                : 'Jejak mati. Perintah jejak menyalakannya: tiap operasi lalu menampilkan langkahnya.';
            posisi.textContent = '';
            aktifkan(false, false);
            return;
        }
        keadaanJejak.textContent = menjejak ? '' : 'Jejak mati; ini langkah operasi terakhir yang dijejak.';
        let sebelumnya = 0;
        tampak.forEach((langkah, i) => {
            const li = butir(langkah, sebelumnya);
            if (i === langkahIni) li.setAttribute('aria-current', 'step');
            li.addEventListener('click', () => pilih(i));
            jejakOl.append(li);
            sebelumnya = langkah.number;
        });
        const semua = tampak.length === jejak.steps.length;
        for (const teks of semua ? [...jejak.lost.map((nama) => `node ${nama} tidak terjangkau lagi dari HEAD`),
            ...[...jejak.faults, ...(jejak.stop ? [jejak.stop] : [])].map(Kode.sebutGalat)] : []) {
            const li = document.createElement('li');
            li.textContent = `! ${teks}`;
            hilangUl.append(li);
        }
        const langkah = jejak.steps[langkahIni];
        if (langkah) {
            const tahap = document.createElement('span');
            tahap.className = 'tahap';
            tahap.textContent = `Tahap ${langkah.number} dari ${jejak.count}: ${langkah.text}`;
            const kalimat = document.createElement('span');
            kalimat.className = 'kalimat';
            kalimat.textContent = Kalimat.langkah(jejak, langkahIni);
            posisi.replaceChildren(tahap, ' ', kalimat);
        } else {
            posisi.textContent = 'Operasi ini tanpa tahap.';
        }
        PanelKode.tandai(langkah ? langkah.letak : Kode.letak(null));
        tulisVariabel(langkah?.variables ?? []);
        aktifkan(langkahIni > 0, langkahIni < jejak.steps.length - 1);
        PanelKode.tampakkanDi(jejakOl, jejakOl.querySelector('[aria-current]'));
    }

    // Enables or disables Mundur and Maju; one that loses the focus as it is
    // disabled (Maju at the last step) hands it to the other, or to the
    // command line, never to the page's body.
    function aktifkan(mundurAktif, majuAktif) {
        const fokus = document.activeElement;
        mundur.disabled = !mundurAktif;
        maju.disabled = !majuAktif;
        if (fokus === mundur && !mundurAktif) (majuAktif ? maju : document.getElementById('perintah')).focus();
        if (fokus === maju && !majuAktif) (mundurAktif ? mundur : document.getElementById('perintah')).focus();
    }

    // Calls `dipilih` with the index of a step clicked.
    function saatDipilih(dipilih) {
        pilih = dipilih;
    }

    return {tulis, saatDipilih};
})();
