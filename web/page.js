// The page's script. It only renders: each command line goes to the
// explorer's C++ code (src/explorer/page.h, compiled to WebAssembly), which
// runs it on the real list and answers in JSON with what it printed, any
// refusal and the trace; the list itself, bounded as in the console, comes
// from the same code. This script draws that list as SVG, lists the trace
// and steps through it.
'use strict';

(() => {
    // A command is at most 256 characters, and the C++ code refuses a longer
    // line. The page hands it no more than this, so that a huge paste never
    // reaches the module whole; a line cut here is still over 256.
    const KIRIMAN_MAKS = 4096;
    // What the output panel keeps: the latest lines.
    const KELUARAN_MAKS = 400;

    const $ = (id) => document.getElementById(id);
    const perintah = $('perintah');
    const angka = $('angka');
    const svg = $('gambar');
    const jejakOl = $('jejak');
    const hilangUl = $('hilang');
    const tanpaJejak = $('tanpa-jejak');
    const mundur = $('mundur');
    const maju = $('maju');
    const posisi = $('posisi');
    const keluaran = $('keluaran');

    let modul = null;       // the module's two functions, once it is ready
    let jejak = null;       // the trace of the last traced operation, or null
    let langkahIni = 0;     // the step shown, an index into jejak.steps
    let gambarTertunda = false;

    // Runs one command line and keeps what the page shows of it; the drawing
    // is up to the caller.
    function jalankan(baris) {
        const jawaban = JSON.parse(modul.jalankan(baris.slice(0, KIRIMAN_MAKS)));
        tulisKeluaran(baris, jawaban);
        if (jawaban.trace) {
            jejak = jawaban.trace;
            langkahIni = jejak.steps.length - 1;
        } else if (!jawaban.tracing) {
            jejak = null;
        }
        return jawaban;
    }

    // --- The output panel -------------------------------------------------

    function tulisKeluaran(baris, jawaban) {
        tambahKeluaran('baris', 'jelajah> ' + baris.slice(0, 300));
        if (jawaban.output) tambahKeluaran('', jawaban.output.replace(/\n$/, ''));
        if (jawaban.refusal) tambahKeluaran('penolakan', jawaban.refusal);
        if (jawaban.ended) tambahKeluaran('', 'Selesai: semua node dihapus, sesi baru dimulai.');
        while (keluaran.childElementCount > KELUARAN_MAKS) keluaran.firstElementChild.remove();
    }

    function tambahKeluaran(kelas, teks) {
        const div = document.createElement('div');
        if (kelas) div.className = kelas;
        div.textContent = teks;
        keluaran.append(div);
    }

    // --- The trace --------------------------------------------------------

    function tulisJejak() {
        jejakOl.replaceChildren();
        hilangUl.replaceChildren();
        tanpaJejak.hidden = jejak !== null;
        if (jejak === null) {
            posisi.textContent = '';
            mundur.disabled = maju.disabled = true;
            return;
        }
        let sebelumnya = 0;
        jejak.steps.forEach((langkah, i) => {
            const li = document.createElement('li');
            li.value = langkah.number;
            li.textContent = langkah.text;
            if (langkah.number !== sebelumnya + 1) {
                li.dataset.celah = `… ${langkah.number - sebelumnya - 1} langkah tidak ditampilkan …`;
            }
            if (i === langkahIni) li.setAttribute('aria-current', 'step');
            li.addEventListener('click', () => pilihLangkah(i));
            jejakOl.append(li);
            sebelumnya = langkah.number;
        });
        for (const nama of jejak.lost) {
            const li = document.createElement('li');
            li.textContent = `! node ${nama} tidak terjangkau lagi dari HEAD`;
            hilangUl.append(li);
        }
        const langkah = jejak.steps[langkahIni];
        posisi.textContent = langkah
            ? `Langkah ${langkah.number} dari ${jejak.count}`
            : 'Operasi ini tanpa langkah.';
        mundur.disabled = langkahIni <= 0;
        maju.disabled = langkahIni >= jejak.steps.length - 1;
        // The current step in view inside the list, without scrolling the page.
        const ini = jejakOl.querySelector('[aria-current]');
        if (ini && (ini.offsetTop < jejakOl.scrollTop ||
                    ini.offsetTop + ini.offsetHeight > jejakOl.scrollTop + jejakOl.clientHeight)) {
            jejakOl.scrollTop = ini.offsetTop - jejakOl.clientHeight / 2;
        }
    }

    function pilihLangkah(i) {
        if (jejak === null || i < 0 || i >= jejak.steps.length) return;
        langkahIni = i;
        gambarSekarang();
    }

    // --- The drawing ------------------------------------------------------

    const SVG_NS = 'http://www.w3.org/2000/svg';
    const HURUF = 12;        // the width of a character at 20px, monospace
    const TINGGI_KOTAK = 56;
    const JARAK = 64;        // between two boxes: the next and prev arrows
    const TEPI = 56;         // left of a row: the way in, or HEAD's null prev
    const ATAS = 70;         // above a row of boxes: the pointers

    function unsur(nama, atribut, induk, teks) {
        const e = document.createElementNS(SVG_NS, nama);
        for (const [k, v] of Object.entries(atribut)) e.setAttribute(k, v);
        if (teks !== undefined) e.textContent = teks;
        if (induk) induk.append(e);
        return e;
    }

    // An arrow from (x1, y) to (x2, y), its head at x2.
    function panah(induk, x1, x2, y, kelas) {
        const g = unsur('g', kelas ? {class: kelas} : {}, induk);
        unsur('line', {class: 'panah', x1, y1: y, x2: x2 - Math.sign(x2 - x1) * 8, y2: y}, g);
        const s = Math.sign(x2 - x1);
        unsur('polygon', {class: 'ujung', points: `${x2},${y} ${x2 - s * 12},${y - 6} ${x2 - s * 12},${y + 6}`}, g);
        return g;
    }

    // How the link `field` of node `number` stands out at this step.
    function sorotan(link, number, field) {
        if (!link || link.node !== number || link.field !== field) return '';
        return link.written ? 'tulis' : 'baca';
    }

    // Draws `daftar` (a list as Page::list gives it), with the link of
    // `link` standing out.
    function gambar(daftar, link) {
        svg.replaceChildren();
        const lebar = Math.max(svg.clientWidth || 0, 320);
        const semua = [...daftar.reached, ...daftar.others];
        const nama = new Map(semua.map((n) => [n.number, n.name]));
        const namaDari = (number) => number === null ? '/' : (nama.get(number) ?? `#${number}`);
        const panjang = Math.max(2, ...semua.map((n) => String(n.value).length));
        const lebarKotak = panjang * HURUF + 24;
        const perBaris = Math.max(1, Math.floor((lebar - TEPI - 40 + JARAK) / (lebarKotak + JARAK)));
        const letak = new Map();   // number -> {x, y} of a drawn node's box
        let y = 8;

        // The pointers that point at no node drawn stand on a line of their own.
        const penunjuk = [['HEAD', daftar.head], ['TAIL', daftar.tail], ['temp', daftar.temp]];
        const digambar = new Set(semua.map((n) => n.number));
        const lepas = penunjuk.filter(([, p]) => p === null || !digambar.has(p.number));
        if (lepas.length > 0) {
            let x = 8;
            for (const [namaP, p] of lepas) {
                const g = unsur('g', {class: 'penunjuk', 'data-pointer': namaP, 'data-value': p ? p.value : 'null'}, svg);
                const teks = p === null ? `${namaP} → /` : `${namaP} → ${namaDari(p.number)} (tidak digambar)`;
                unsur('text', {x, y: y + 22}, g, teks);
                x += teks.length * HURUF + 30;
            }
            y += 40;
        }

        // One row of boxes: `nodes` from index `dari` to `sampai`.
        const barisKotak = (nodes, dari, sampai, terjangkau, awal) => {
            const yKotak = y + ATAS;
            nodes.slice(dari, sampai).forEach((n, i) => {
                const x = TEPI + i * (lebarKotak + JARAK);
                letak.set(n.number, {x, y: yKotak});
                const atribut = {class: 'node', 'data-value': n.value};
                if (terjangkau) atribut['data-step'] = n.step;
                const g = unsur('g', atribut, svg);
                unsur('rect', {x, y: yKotak, width: lebarKotak, height: TINGGI_KOTAK}, g);
                unsur('text', {x: x + lebarKotak / 2, y: yKotak + 36, 'text-anchor': 'middle'}, g, String(n.value));
                const bawah = terjangkau ? `langkah ${n.step}` : `${n.name}`;
                unsur('text', {class: 'kecil', x: x + lebarKotak / 2, y: yKotak + TINGGI_KOTAK + 22, 'text-anchor': 'middle'}, g, bawah);
                if (!terjangkau) {
                    unsur('text', {class: 'kecil ' + sorotan(link, n.number, 'next'), x: x + lebarKotak / 2, y: yKotak + TINGGI_KOTAK + 44, 'text-anchor': 'middle'}, g, `next → ${namaDari(n.next)}`);
                    unsur('text', {class: 'kecil ' + sorotan(link, n.number, 'prev'), x: x + lebarKotak / 2, y: yKotak + TINGGI_KOTAK + 66, 'text-anchor': 'middle'}, g, `prev → ${namaDari(n.prev)}`);
                    return;
                }
                // next, to the right: to the box after it, out of the row, or to null.
                const xKanan = x + lebarKotak;
                const yNext = yKotak + 18;
                const terakhirDiBaris = i === sampai - dari - 1;
                const kelasNext = sorotan(link, n.number, 'next');
                if (n.next === null) {
                    panah(svg, xKanan + 4, xKanan + 36, yNext, kelasNext);
                    unsur('text', {x: xKanan + 42, y: yNext + 7, class: kelasNext}, svg, '/');
                } else {
                    panah(svg, xKanan + 4, terakhirDiBaris ? xKanan + 40 : xKanan + JARAK - 4, yNext, kelasNext);
                }
                // prev, to the left: an arrow only where it points back to the node before.
                const yPrev = yKotak + 40;
                const sebelum = dari + i > 0 ? nodes[dari + i - 1] : null;
                const kelasPrev = sorotan(link, n.number, 'prev');
                const kembali = awal && i === 0 ? n.prev === null : sebelum !== null && n.prev === sebelum.number;
                const xKiri = i === 0 ? x - 44 : x - JARAK + 4;
                if (!kembali) {
                    unsur('text', {x: x - 30, y: yPrev + 7, class: 'rusak ' + kelasPrev}, svg, '?');
                } else if (awal && i === 0) {
                    unsur('text', {x: x - 52, y: yPrev + 7, class: kelasPrev}, svg, '/');
                    panah(svg, x - 4, x - 36, yPrev, kelasPrev);
                } else {
                    panah(svg, x - 4, xKiri, yPrev, kelasPrev);
                }
                if (i === 0 && !awal) panah(svg, x - 44, x - 4, yNext, '');  // the way in
            });
            y = yKotak + TINGGI_KOTAK + (terjangkau ? 40 : 84);
        };

        // The nodes HEAD reaches, in rows; the first 6 and the last 6 apart.
        const reached = daftar.reached;
        const bagian = daftar.reachedLeftOut > 0 ? [[0, 6], [6, reached.length]] : [[0, reached.length]];
        bagian.forEach(([dari, sampai], b) => {
            if (b === 1) {
                unsur('text', {x: TEPI, y: y + 28, class: 'kecil'}, svg,
                    `… ${daftar.reachedLeftOut} node tidak digambar …`);
                y += 44;
            }
            for (let d = dari; d < sampai; d += perBaris) {
                barisKotak(reached, d, Math.min(d + perBaris, sampai), true, d === 0);
            }
        });
        if (reached.length === 0) {
            unsur('text', {x: 8, y: y + 28}, svg, 'Antrian kosong');
            y += 44;
        }

        // Nodes alive that HEAD does not reach: a new node not yet linked in,
        // or a lost one.
        if (daftar.others.length > 0) {
            unsur('text', {x: 8, y: y + 28, class: 'rusak'}, svg, 'Tidak terjangkau dari HEAD:');
            y += 36;
            for (let d = 0; d < daftar.others.length; d += perBaris) {
                barisKotak(daftar.others, d, Math.min(d + perBaris, daftar.others.length), false, false);
            }
            if (daftar.othersLeftOut > 0) {
                unsur('text', {x: 8, y: y + 20, class: 'kecil'}, svg, `… dan ${daftar.othersLeftOut} node lagi`);
                y += 32;
            }
        }

        // HEAD, TAIL and temp above the nodes they point to.
        const diAtas = new Map();
        for (const [namaP, p] of penunjuk) {
            if (p === null || !letak.has(p.number)) continue;
            const tempat = letak.get(p.number);
            const ke = diAtas.get(p.number) ?? 0;
            diAtas.set(p.number, ke + 1);
            const g = unsur('g', {class: 'penunjuk', 'data-pointer': namaP, 'data-value': p.value}, svg);
            const x = tempat.x + 8 + ke * 64;
            unsur('text', {x, y: tempat.y - 44}, g, namaP);
            unsur('line', {class: 'panah', x1: x + 16, y1: tempat.y - 36, x2: x + 16, y2: tempat.y - 10}, g);
            unsur('polygon', {class: 'ujung', points: `${x + 16},${tempat.y - 2} ${x + 10},${tempat.y - 14} ${x + 22},${tempat.y - 14}`}, g);
        }

        svg.setAttribute('viewBox', `0 0 ${lebar} ${y + 8}`);
        svg.setAttribute('height', y + 8);
        svg.setAttribute('aria-label', ringkasan(daftar));
    }

    // The drawing in words, for a screen reader.
    function ringkasan(daftar) {
        if (daftar.reached.length === 0 && daftar.others.length === 0) return 'Antrian kosong';
        const nilai = daftar.reached.map((n) => n.value);
        if (daftar.reachedLeftOut > 0) nilai.splice(6, 0, `… ${daftar.reachedLeftOut} node …`);
        const p = (x) => x === null ? 'null' : x.value;
        let teks = `Antrian: ${nilai.join(', ')}. HEAD ${p(daftar.head)}, TAIL ${p(daftar.tail)}, temp ${p(daftar.temp)}.`;
        if (daftar.others.length > 0) teks += ` Tidak terjangkau dari HEAD: ${daftar.others.map((n) => n.value).join(', ')}.`;
        return teks;
    }

    // Draws the step shown, or the list as it is, and lists the trace.
    function gambarSekarang() {
        gambarTertunda = false;
        const langkah = jejak !== null ? jejak.steps[langkahIni] : undefined;
        if (langkah) {
            gambar(langkah.list, langkah.link);
        } else {
            gambar(JSON.parse(modul.antrian()), null);
        }
        tulisJejak();
        keluaran.scrollTop = keluaran.scrollHeight;
    }

    function jadwalkanGambar() {
        if (gambarTertunda) return;
        gambarTertunda = true;
        requestAnimationFrame(gambarSekarang);
    }

    // --- Commands, buttons and keys -----------------------------------------

    // Runs a command as the user gave it, draws at once, and notes how long
    // both took (data-waktu-perintah-ms on <html>).
    function perintahkan(baris) {
        const mulai = performance.now();
        jalankan(baris);
        gambarSekarang();
        document.documentElement.dataset.waktuPerintahMs = (performance.now() - mulai).toFixed(2);
    }

    $('baris').addEventListener('submit', (e) => {
        e.preventDefault();
        if (perintah.disabled) return;
        perintahkan(perintah.value);
        perintah.value = '';
    });

    for (const tombol of document.querySelectorAll('[data-perintah]')) {
        tombol.addEventListener('click', () => {
            if (perintah.disabled) return;
            const n = angka.value.trim() === '' ? '' : ' ' + angka.value.trim();
            perintahkan(tombol.dataset.perintah + ('angka' in tombol.dataset ? n : ''));
        });
    }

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
        }
    });
    addEventListener('resize', jadwalkanGambar);

    // The module is inside this page (no file is fetched); it is ready once
    // compiled, which the build does at once (newer Emscriptens give a
    // promise either way). data-siap-ms on <html> says when, in ms after
    // the page began to load.
    Promise.resolve(AntrianModul()).then((m) => {
        modul = {
            jalankan: m.cwrap('jalankan', 'string', ['string']),
            antrian: m.cwrap('antrian', 'string', []),
        };
        gambarSekarang();
        perintah.disabled = false;
        perintah.placeholder = 'misalnya: kanan 40';
        perintah.focus();
        document.documentElement.dataset.siapMs = performance.now().toFixed(1);
    });

    // For a teacher's console, or a script: antrian.jalankan('kanan 5')
    // runs a command as the command line does, and draws at the next frame.
    window.antrian = {
        jalankan(baris) {
            const jawaban = jalankan(String(baris));
            jadwalkanGambar();
            return jawaban;
        },
    };
})();
