// The workshop page: the learner's list.cpp in an editor, kept in the
// browser, compiled against list.h by Clang in a Web Worker
// (kompilator/pekerja.js) and linked with a program that uses all list.h
// declares, the messages in Pesan, each going to its line. sumber.js gives the files the page starts with and the list of
// the compiler's files; each of those is a script in kompilator/ that puts
// its text in antrianKompilator.
//
// The testing contract: the editor is the textbox "list.cpp", the buttons
// are named Kompilasi, "Unduh list.cpp" and "Kembalikan src/list.cpp", and
// the messages are the region Pesan, each message an li with data-baris
// (its line in list.cpp, or nothing) and data-jenis (error, warning, note),
// led by its first line (.judul): a button where it has a line of
// list.cpp. <html> carries data-siap-ms once the compiler is loaded
// and data-kompilasi-ms with how long the last compile took.
//
// Once list.cpp compiles and links, the worker builds it again to run
// traced, and the explorer shows it: the frame #bingkai, made anew for each
// build, holds jelajah.html (antrian.html's page, with antrian.html's
// testing contract), which asks this page for the module with a message;
// #keadaan-jelajah says how that went, and <html> carries data-jelajah-ms
// with how long the traced build took. Where the file in the explorer is
// not what the editor holds (it changed since, or the last compile failed),
// #basi says so.
'use strict';

var antrianKompilator = {};

(() => {
    const $ = (id) => document.getElementById(id);
    const kode = $('kode');
    const nomor = $('nomor');
    const tombolKompilasi = $('kompilasi');
    const keadaan = $('keadaan');
    const kemajuan = $('kemajuan');
    const pesan = $('pesan');
    const SIMPANAN = 'antrian-bengkel/list.cpp';

    $('list-h').textContent = antrianSumber.listH;

    // --- The editor ---------------------------------------------------------

    function tulisNomor() {
        const jumlah = kode.value.split('\n').length;
        if (nomor.dataset.jumlah === String(jumlah)) return;
        nomor.dataset.jumlah = String(jumlah);
        nomor.textContent = Array.from({length: jumlah}, (_, i) => i + 1).join('\n');
    }

    // What the learner typed is kept in the browser at every change, so a
    // reload (or a crash) loses nothing.
    function simpan() {
        try {
            localStorage.setItem(SIMPANAN, kode.value);
        } catch {
            // Storage full or refused: the text stays in the editor.
        }
    }

    function muatSimpanan() {
        try {
            return localStorage.getItem(SIMPANAN);
        } catch {
            return null;
        }
    }

    kode.value = muatSimpanan() ?? antrianSumber.listCpp;
    tulisNomor();
    kode.addEventListener('input', () => {
        tulisNomor();
        simpan();
        tulisBasi();
    });
    kode.addEventListener('scroll', () => {
        nomor.scrollTop = kode.scrollTop;
    });

    // Selects line `baris` (from 1) of the editor and scrolls it into view,
    // a few lines from the top.
    function pergiKeBaris(baris) {
        const barisan = kode.value.split('\n');
        const n = Math.min(Math.max(baris, 1), barisan.length);
        let awal = 0;
        for (let i = 0; i < n - 1; ++i) awal += barisan[i].length + 1;
        kode.focus();
        kode.setSelectionRange(awal, awal + barisan[n - 1].length);
        const tinggi = parseFloat(getComputedStyle(kode).lineHeight);
        kode.scrollTop = Math.max(0, (n - 4) * tinggi);
        nomor.scrollTop = kode.scrollTop;
    }

    $('unduh').addEventListener('click', () => {
        const alamat = URL.createObjectURL(new Blob([kode.value], {type: 'text/x-c++src'}));
        const a = document.createElement('a');
        a.href = alamat;
        a.download = 'list.cpp';
        a.click();
        setTimeout(() => URL.revokeObjectURL(alamat), 1000);
    });

    $('kembalikan').addEventListener('click', () => {
        if (kode.value === antrianSumber.listCpp) return;
        if (!confirm('Ganti isi editor dengan src/list.cpp? Yang sudah ditulis hilang ' +
                     '(unduh dulu untuk menyimpannya).')) return;
        kode.value = antrianSumber.listCpp;
        tulisNomor();
        simpan();
        kode.focus();
    });

    // --- The compiler's messages --------------------------------------------

    // The compiler's text as items: each message ("list.cpp:9:14: error:
    // ...") with the lines under it (the code and the caret); the lines
    // before the first message (such as "In file included from") stand
    // alone, and the count at the end ("1 error generated.") is left out,
    // since the page says it.
    // The file is named as the compiler found it: list.h, included, as
    // ./list.h.
    const KEPALA = /^(?:\.\/)?([^:\s]+):(\d+):(\d+): (fatal error|error|warning|note): /;
    // The linker's: "wasm-ld: error: pemakai.o: undefined symbol: clear()",
    // from the program that uses all list.h declares, is said as what
    // list.cpp lacks.
    const TAUTAN = /^wasm-ld: (error|warning): (.*)$/;
    // The compiler's word for a function that list.h does not declare: a
    // helper of the learner's own, or an operation misspelt.
    const TANPA_PROTOTIPE = /no previous prototype for function '([^']+)'/;

    // How many letters must change to make `a` into `b` (Levenshtein).
    function jarak(a, b) {
        let baris = Array.from({length: b.length + 1}, (_, j) => j);
        for (let i = 1; i <= a.length; ++i) {
            const berikut = [i];
            for (let j = 1; j <= b.length; ++j) {
                berikut[j] = Math.min(baris[j] + 1, berikut[j - 1] + 1,
                                      baris[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
            }
            baris = berikut;
        }
        return baris[b.length];
    }

    // Of the functions the compiler found that list.h does not declare
    // ({nama, baris}), the one whose name is nearest to `nama`, which the
    // learner may have meant to write: the same but for case, or two
    // letters off at most. Or undefined.
    function yangMirip(nama, tanpaPrototipe) {
        let terbaik;
        for (const f of tanpaPrototipe) {
            const d = f.nama.toLowerCase() === nama.toLowerCase() ? 0 : jarak(f.nama, nama);
            if (d <= 2 && (terbaik === undefined || d < terbaik.d)) terbaik = {...f, d};
        }
        return terbaik;
    }

    function pesanDari(teks) {
        const butir = [];
        const tanpaPrototipe = [];
        for (const baris of teks.split('\n')) {
            const kepala = KEPALA.exec(baris);
            const tanpa = TANPA_PROTOTIPE.exec(baris);
            if (kepala && kepala[1] === 'list.cpp' && tanpa) {
                tanpaPrototipe.push({nama: tanpa[1], baris: Number(kepala[2])});
            }
        }
        for (const baris of teks.replace(/\n$/, '').split('\n')) {
            if (baris === '' || /^\d+ (warnings?|errors?)( and \d+ (warnings?|errors?))? generated\.$/.test(baris)) {
                continue;
            }
            const kepala = KEPALA.exec(baris);
            const tautan = TAUTAN.exec(baris);
            if (tautan) {
                const tak = /^[^:]*: undefined symbol: (.*)$/.exec(tautan[2]);
                // Where the learner wrote a function of a name close to the
                // one missing, the message goes to its line.
                const mirip = tak ? yangMirip(tak[1].replace(/\(.*$/, ''), tanpaPrototipe) : undefined;
                butir.push({
                    berkas: mirip ? 'list.cpp' : null,
                    baris: mirip ? mirip.baris : 0,
                    jenis: tautan[1],
                    judul: tak ? `list.cpp tidak menulis ${tak[1]}, yang dinyatakan list.h` +
                                 (mirip ? `; yang mirip: ${mirip.nama}, di baris ${mirip.baris}` : '') +
                                 ` (${baris.replace(/: [^:]*: undefined/, ': undefined')})`
                               : baris,
                    isi: [],
                });
            } else if (kepala) {
                butir.push({
                    berkas: kepala[1],
                    baris: Number(kepala[2]),
                    jenis: kepala[4] === 'fatal error' ? 'error' : kepala[4],
                    judul: baris,
                    isi: [],
                });
            } else if (butir.length > 0 && !/^In file included from /.test(baris)) {
                butir.at(-1).isi.push(baris);
            } else {
                butir.push({berkas: null, baris: 0, jenis: 'note', judul: baris, isi: []});
            }
        }
        return butir;
    }

    function tulisPesan({berhasil, tahap, pesan: teks, ms}) {
        const butir = pesanDari(teks);
        const ol = document.createElement('ol');
        for (const b of butir) {
            const li = document.createElement('li');
            li.dataset.jenis = b.jenis;
            li.dataset.baris = b.berkas === 'list.cpp' ? String(b.baris) : '';
            // A message at a line of list.cpp is a button that goes there;
            // any other, plain text.
            const judul = document.createElement(b.berkas === 'list.cpp' ? 'button' : 'p');
            judul.className = 'judul';
            judul.textContent = b.judul;
            if (b.berkas === 'list.cpp') {
                judul.type = 'button';
                judul.title = `ke baris ${b.baris} list.cpp`;
                judul.addEventListener('click', () => pergiKeBaris(b.baris));
            }
            li.append(judul);
            if (b.isi.length > 0) {
                const pre = document.createElement('pre');
                pre.textContent = b.isi.join('\n');
                li.append(pre);
            }
            ol.append(li);
        }
        const ringkas = document.createElement('p');
        const detik = (ms / 1000).toFixed(1).replace('.', ',');
        const salah = butir.filter((b) => b.jenis === 'error').length;
        const peringatan = butir.filter((b) => b.jenis === 'warning').length;
        if (!berhasil && tahap === 'tautan') {
            ringkas.textContent = `Terkompilasi, tapi belum lengkap: ${salah} kesalahan saat menautkan. ` +
                `(${detik} detik)`;
        } else if (!berhasil) {
            ringkas.textContent = `Gagal dikompilasi: ${salah} kesalahan` +
                (peringatan > 0 ? `, ${peringatan} peringatan` : '') +
                `. Klik pesannya untuk ke barisnya. (${detik} detik)`;
        } else if (peringatan > 0) {
            ringkas.textContent = `Terkompilasi, dengan ${peringatan} peringatan. ` +
                `Klik pesannya untuk ke barisnya. (${detik} detik)`;
        } else {
            ringkas.textContent = `Berhasil dikompilasi, tanpa pesan. (${detik} detik)`;
            ringkas.className = 'berhasil';
        }
        pesan.replaceChildren(ringkas, ol);
        pesan.scrollIntoView({block: 'nearest'});
    }

    // --- The compiler, in its worker ------------------------------------------

    let pekerja = null;
    let siap = false;  // the compiler is loaded
    let permintaan = 0;  // the id of the last compile asked for
    let teksDikompilasi = '';  // the text it was asked for
    let menyiapkanJelajah = false;  // the worker is building it for the explorer

    function katakan(teks) {
        keadaan.textContent = teks;
    }

    tombolKompilasi.addEventListener('click', () => {
        if (pekerja === null || tombolKompilasi.disabled) return;
        tombolKompilasi.disabled = true;
        katakan('Mengompilasi list.cpp…');
        teksDikompilasi = kode.value;
        pekerja.postMessage({kompilasi: {id: ++permintaan, listCpp: teksDikompilasi, listH: antrianSumber.listH}});
    });

    function dariPekerja({data}) {
        if (data.memuat) {
            const {memuat, selesai, jumlah} = data;
            katakan(memuat === 'membuka'
                ? `Membuka berkas kompilator ${selesai} dari ${jumlah}…`
                : 'Menyiapkan kompilator…');
        } else if (data.siap) {
            siap = true;
            kemajuan.hidden = true;
            tombolKompilasi.disabled = false;
            katakan('Kompilator siap. Tekan Kompilasi.');
            document.documentElement.dataset.siapMs = performance.now().toFixed(0);
        } else if (data.hasil) {
            if (data.hasil.id !== permintaan) return;
            tulisPesan(data.hasil);
            gagalTerakhir = !data.hasil.berhasil;
            tulisBasi();
            document.documentElement.dataset.kompilasiMs = data.hasil.ms.toFixed(0);
            if (data.hasil.berhasil) {
                // The worker goes on to build it for the explorer.
                menyiapkanJelajah = true;
                katakan('Menyiapkan Antrian dari list.cpp…');
                keadaanJelajah.textContent = 'Menyiapkan Antrian dari list.cpp yang baru dikompilasi…';
            } else {
                tombolKompilasi.disabled = false;
                katakan('Kompilator siap.');
            }
        } else if (data.jelajah) {
            if (data.jelajah.id !== permintaan) return;
            menyiapkanJelajah = false;
            tombolKompilasi.disabled = false;
            katakan('Kompilator siap.');
            tampilkanJelajah(data.jelajah);
        } else if (data.gagal && siap) {
            // The compiler itself failed on this file (it is a snapshot
            // build, with its assertions on). The next compile starts it
            // afresh. If it failed building the file for the explorer, the
            // messages of its compile stay in Pesan.
            tombolKompilasi.disabled = false;
            katakan('Kompilator siap.');
            const p = document.createElement('p');
            p.textContent = `Kompilator berhenti tiba-tiba pada berkas ini: ${data.gagal}`;
            if (menyiapkanJelajah) {
                menyiapkanJelajah = false;
                teksJelajah = null;
                tulisBasi();
                $('bingkai').hidden = true;
                keadaanJelajah.replaceChildren(p);
            } else {
                pesan.replaceChildren(p);
            }
        } else if (data.gagal) {
            gagal(TAK_JALAN, data.gagal);
        }
    }

    // --- The explorer, in its frame ---------------------------------------------

    const keadaanJelajah = $('keadaan-jelajah');
    let jelajahTerakhir = null;  // what the frame is given: {modul, sumber}
    let teksJelajah = null;      // the text of list.cpp the frame runs
    let gagalTerakhir = false;   // the last compile failed

    // Says, under Jelajah's heading, when the explorer runs another list.cpp
    // than the editor's: that it runs the last one that compiled.
    function tulisBasi() {
        const basi = $('basi');
        const beda = teksJelajah !== null && (gagalTerakhir || kode.value !== teksJelajah);
        basi.hidden = !beda;
        if (!beda) return;
        basi.textContent = gagalTerakhir
            ? 'Kompilasi terakhir gagal: Jelajah masih menjalankan list.cpp terakhir yang berhasil dikompilasi.'
            : 'list.cpp di editor sudah berubah: Jelajah masih menjalankan list.cpp terakhir yang ' +
              'berhasil dikompilasi. Tekan Kompilasi untuk menjalankan yang baru.';
    }

    // The learner's list, built to run traced (or why it could not be),
    // shown in a frame made anew, so that nothing of the last build's
    // session stays.
    function tampilkanJelajah({wasm, tabel, blok, fungsi, gagal: sebab, ms}) {
        if (sebab !== undefined) {
            jelajahTerakhir = null;
            teksJelajah = null;
            tulisBasi();
            $('bingkai').hidden = true;
            keadaanJelajah.textContent = 'list.cpp terkompilasi, tetapi tidak bisa dijalankan dengan jejak:';
            const pre = document.createElement('pre');
            pre.textContent = sebab;
            keadaanJelajah.append(pre);
            return;
        }
        jelajahTerakhir = {
            modul: wasm,
            sumber: {berkas: 'list.cpp', baris: teksDikompilasi.replace(/\n$/, '').split('\n'), tabel, blok, fungsi},
        };
        teksJelajah = teksDikompilasi;
        tulisBasi();
        keadaanJelajah.textContent = 'Antrian dari list.cpp yang terakhir berhasil dikompilasi:';
        const bingkai = document.createElement('iframe');
        bingkai.id = 'bingkai';
        bingkai.title = 'Antrian dari list.cpp';
        // The workshop's own fragment, a scenario, runs in each explorer made.
        bingkai.src = 'jelajah.html' + location.hash;
        $('bingkai').replaceWith(bingkai);
        document.documentElement.dataset.jelajahMs = ms.toFixed(0);
    }

    // The frame asks for the module once its script runs.
    addEventListener('message', ({data, source}) => {
        if (data?.jelajahSiap && jelajahTerakhir && source === $('bingkai').contentWindow) {
            source.postMessage(jelajahTerakhir, '*');
        }
    });

    // The compiler cannot run: `judul` says so in Keadaan, `sebab` (the
    // error itself) goes in Pesan.
    function gagal(judul, sebab) {
        kemajuan.hidden = true;
        tombolKompilasi.disabled = true;
        katakan(judul);
        const p = document.createElement('p');
        p.textContent = sebab;
        pesan.replaceChildren(p);
    }
    const TAK_JALAN = 'Kompilator tidak bisa dijalankan di peramban ini (sebabnya di Pesan); ' +
                      'coba Chrome, Edge, Firefox atau Safari yang terbaru.';

    // The compiler's files, one script each, loaded one after another, the
    // largest last; the bar shows their share of the bytes.
    const daftar = antrianSumber.kompilator;
    const semua = daftar.reduce((jumlah, b) => jumlah + b.ukuran, 0);
    kemajuan.max = semua;
    kemajuan.value = 0;
    function muatBerkas(i) {
        if (i === daftar.length) {
            pekerja = new Worker(URL.createObjectURL(new Blob([antrianPekerja], {type: 'text/javascript'})));
            pekerja.onmessage = dariPekerja;
            pekerja.onerror = (e) => gagal(TAK_JALAN, e.message || 'Pekerja kompilator tidak bisa dimulai.');
            const berkas = antrianKompilator;
            antrianKompilator = {};
            pekerja.postMessage({berkas, kepala: antrianSumber.kepala});
            return;
        }
        katakan(`Memuat kompilator: berkas ${i + 1} dari ${daftar.length}…`);
        const skrip = document.createElement('script');
        skrip.src = `kompilator/${daftar[i].nama}.js`;
        skrip.onload = () => {
            kemajuan.value += daftar[i].ukuran;
            skrip.remove();
            muatBerkas(i + 1);
        };
        skrip.onerror = () => gagal('Kompilator tidak lengkap: buka bengkel.html dari foldernya yang utuh.',
                                    `kompilator/${daftar[i].nama}.js tidak ada.`);
        document.body.append(skrip);
    }
    muatBerkas(0);
})();
