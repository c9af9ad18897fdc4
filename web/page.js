// The page's script: its controls. Each command line goes to the explorer's
// C++ code (src/explorer/page.h, compiled to WebAssembly), which runs it on
// the real list and answers in JSON with what it printed, any refusal and
// the trace; the list itself, bounded as in the console, comes from the
// same code. Where each shape of the drawing goes is layout.js's, and which
// line of the list's source each step was taken on is code.js's; this
// script makes the SVG of those shapes, lists the trace and the source, and
// steps through them. The module answers at once, in this page; or, in the
// workshop, where it runs in a worker of its own, later (a promise), while
// the page goes on answering and Hentikan can end the command.
'use strict';

(() => {
    // A command is at most 256 characters, and the C++ code refuses a longer
    // line. The page hands it no more than this, so that a huge paste never
    // reaches the module whole; a line cut here is still over 256.
    const KIRIMAN_MAKS = 4096;
    // What the output panel keeps: the latest entries.
    const KELUARAN_MAKS = 400;

    const $ = (id) => document.getElementById(id);
    const perintah = $('perintah');
    const angka = $('angka');
    const svg = $('gambar');
    const kanvas = $('kanvas');
    const jejakOl = $('jejak');
    const hilangUl = $('hilang');
    const keadaanJejak = $('keadaan-jejak');
    const tombolJejak = $('tombol-jejak');
    const mundur = $('mundur');
    const maju = $('maju');
    const posisi = $('posisi');
    const hentikan = $('hentikan');
    const keluaran = $('keluaran');
    const bantuan = $('bantuan');
    const barisKode = $('baris-kode');
    const variabelUl = $('variabel');

    let modul = null;       // the module's two functions, once it is ready
    let sibuk = false;      // a command runs in the module's worker
    let menjejak = false;   // whether the trace is on
    let jejak = null;       // the trace of the last traced operation, or null
    let langkahIni = 0;     // the step shown, an index into jejak.steps
    let gambarTertunda = false;

    // Runs one command line and keeps what the page shows of it; the drawing
    // is up to the caller. Returns the module's answer (or, from a module in
    // a worker, a promise of it), or null once the module has stopped.
    function jalankan(baris) {
        if (modul === null) return null;
        tambahKeluaran('baris', 'jelajah> ' + baris.slice(0, 300));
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
        tambahKeluaran('penolakan', `Modul berhenti: ${galat.message ?? galat}. ` +
            'Muat ulang halaman untuk mulai lagi.');
        modul = null;
        perintah.disabled = true;
        perintah.placeholder = 'Modul berhenti: muat ulang halaman';
        keluaran.scrollTop = keluaran.scrollHeight;
        return null;
    }

    // The module's answer to `baris`, kept and shown.
    function terima(baris, teks) {
        const jawaban = JSON.parse(teks);
        tulisKeluaran(baris, jawaban);
        menjejak = jawaban.tracing;
        if (jawaban.trace) {
            // Each step with the lines of the source it was taken on, once.
            const steps = jawaban.trace.steps.map((langkah) =>
                ({...langkah, letak: Kode.letak(langkah.place, antrianSumber.tabel)}));
            jejak = {...jawaban.trace, steps, faults: jawaban.faults, stop: jawaban.stop};
            langkahIni = jejak.steps.length - 1;
        } else if (!jawaban.tracing) {
            jejak = null;
        }
        return jawaban;
    }

    // --- The output panel -------------------------------------------------

    // The answer to `baris`, under the line itself (written by jalankan).
    function tulisKeluaran(baris, jawaban) {
        const kata = baris.trim().split(/\s+/)[0];
        if (kata === 'bantuan' && !jawaban.refusal) {
            // The help opens over the page, all of it in view, rather than
            // in the small output panel.
            tambahKeluaran('', '(Bantuan dibuka)');
            if (!bantuan.open) bantuan.showModal();
        } else if (jawaban.output) {
            tambahKeluaran('', jawaban.output.replace(/\n$/, ''));
        }
        if (jawaban.refusal) tambahKeluaran('penolakan', jawaban.refusal);
        // What went wrong in the list's code: its faults, the last steps
        // before a stop (with the trace off), and the stop.
        if (jawaban.lastSteps.length > 0) {
            tambahKeluaran('', ['langkah terakhir sebelum dihentikan:', ...jawaban.lastSteps].join('\n  '));
        }
        for (const galat of jawaban.faults) tambahKeluaran('penolakan', `! ${galat}`);
        if (jawaban.stop) tambahKeluaran('penolakan', `! ${jawaban.stop}`);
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

    // The other locals of the list's functions at the step shown (a count,
    // a flag), "langkah = 2", those written at this step marked; the region
    // is hidden where the step has none.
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

    function tulisJejak() {
        jejakOl.replaceChildren();
        hilangUl.replaceChildren();
        tombolJejak.setAttribute('aria-pressed', String(menjejak));
        if (jejak === null) {
            tandaiKode(Kode.letak(null));
            tulisVariabel([]);
            keadaanJejak.textContent = menjejak
                ? 'Jejak nyala: langkah operasi berikutnya (kanan, kiri, cari, tampil, hapus) tampil di sini.'
                : 'Jejak mati. Perintah jejak menyalakannya: tiap operasi lalu menampilkan langkahnya.';
            posisi.textContent = '';
            mundur.disabled = maju.disabled = true;
            return;
        }
        keadaanJejak.textContent = menjejak ? '' : 'Jejak mati; ini langkah operasi terakhir yang dijejak.';
        let sebelumnya = 0;
        jejak.steps.forEach((langkah, i) => {
            const li = document.createElement('li');
            li.value = langkah.number;
            // Broken only between the changes of a step ("HEAD = [5], "),
            // never inside an expression.
            for (const bagian of langkah.text.split(/(?<=, )/)) {
                const span = document.createElement('span');
                span.textContent = bagian;
                li.append(span);
            }
            // Its line, shown after the step's text (page.css), which stays
            // the item's text.
            li.dataset.line = Kode.dataBaris(langkah.letak);
            if (li.dataset.line) li.dataset.baris = Kode.teksBaris(langkah.letak);
            if (langkah.number !== sebelumnya + 1) {
                li.dataset.celah = `… ${langkah.number - sebelumnya - 1} langkah tidak ditampilkan …`;
            }
            if (i === langkahIni) li.setAttribute('aria-current', 'step');
            li.addEventListener('click', () => pilihLangkah(i));
            jejakOl.append(li);
            sebelumnya = langkah.number;
        });
        for (const teks of [...jejak.lost.map((nama) => `node ${nama} tidak terjangkau lagi dari HEAD`),
            ...jejak.faults, ...(jejak.stop ? [jejak.stop] : [])]) {
            const li = document.createElement('li');
            li.textContent = `! ${teks}`;
            hilangUl.append(li);
        }
        const langkah = jejak.steps[langkahIni];
        posisi.textContent = langkah
            ? `Langkah ${langkah.number} dari ${jejak.count}: ${langkah.text}`
            : 'Operasi ini tanpa langkah.';
        tandaiKode(langkah ? langkah.letak : Kode.letak(null));
        tulisVariabel(langkah?.variables ?? []);
        mundur.disabled = langkahIni <= 0;
        maju.disabled = langkahIni >= jejak.steps.length - 1;
        tampakkanDi(jejakOl, jejakOl.querySelector('[aria-current]'));
    }

    // Scrolls the panel `wadah` (positioned, so that offsetTop counts from
    // it) so that its item `butir` is in view, with the items around it,
    // without scrolling the page: to the middle where it is not in view
    // with two items' room above and below it.
    function tampakkanDi(wadah, butir) {
        if (!butir) return;
        const ruang = 2 * butir.offsetHeight;
        if (butir.offsetTop - ruang < wadah.scrollTop ||
            butir.offsetTop + butir.offsetHeight + ruang > wadah.scrollTop + wadah.clientHeight) {
            wadah.scrollTop = butir.offsetTop - (wadah.clientHeight - butir.offsetHeight) / 2;
        }
    }

    // --- The code ----------------------------------------------------------

    // The list's source, one item a line, as compiled into the module.
    function tulisKode() {
        $('berkas-kode').textContent = $('berkas-judul').textContent = antrianSumber.berkas;
        antrianSumber.baris.forEach((teks, i) => {
            const li = document.createElement('li');
            li.dataset.line = String(i + 1);
            const code = document.createElement('code');
            code.textContent = teks === '' ? ' ' : teks;
            li.append(code);
            barisKode.append(li);
        });
    }

    // Marks the line of the step shown (aria-current), or the lines between
    // which a change of the pointers happened, and keeps it in view inside
    // the panel, without scrolling the page.
    function tandaiKode({dari, sampai, tepat}) {
        for (const li of barisKode.querySelectorAll('[aria-current], [data-batas]')) {
            li.removeAttribute('aria-current');
            delete li.dataset.batas;
        }
        const baris = (n) => (n > 0 ? barisKode.children[n - 1] : undefined);
        let tampak;
        if (tepat) {
            tampak = baris(dari);
            tampak?.setAttribute('aria-current', 'true');
        } else {
            for (const n of [dari, sampai]) {
                if (baris(n)) baris(n).dataset.batas = '';
            }
            tampak = baris(sampai) ?? baris(dari);
        }
        tampakkanDi(barisKode, tampak);
    }

    // A click on a line of code goes to the first step taken on it.
    barisKode.addEventListener('click', (e) => {
        const li = e.target.closest('li[data-line]');
        if (!li || jejak === null) return;
        const i = jejak.steps.findIndex((langkah) => Kode.dataBaris(langkah.letak) === li.dataset.line);
        if (i >= 0) pilihLangkah(i);
    });

    function pilihLangkah(i) {
        if (jejak === null || i < 0 || i >= jejak.steps.length || i === langkahIni) return;
        langkahIni = i;
        gambarSekarang();
        tampakkanPanggung();
    }

    // While stepping, the drawing, the step's caption and Mundur and Maju
    // stay in view together where the screen is short (a phone, a page
    // zoomed in): the page scrolls to them if they are not.
    function tampakkanPanggung() {
        const atas = kanvas.getBoundingClientRect().top;
        const bawah = maju.getBoundingClientRect().bottom;
        if (atas >= 0 && bawah <= innerHeight) return;
        scrollBy({top: bawah - atas <= innerHeight ? atas : bawah - innerHeight, behavior: 'instant'});
    }

    // --- The drawing ------------------------------------------------------

    const SVG_NS = 'http://www.w3.org/2000/svg';

    function unsur(nama, atribut, induk, teks) {
        const e = document.createElementNS(SVG_NS, nama);
        for (const [k, v] of Object.entries(atribut)) {
            if (v !== undefined && v !== null && v !== false) e.setAttribute(k, v === true ? '' : v);
        }
        if (teks !== undefined) e.textContent = teks;
        if (induk) induk.append(e);
        return e;
    }

    function tulisan(t, kelas, induk) {
        return unsur('text', {x: t.x, y: t.y, 'text-anchor': t.anchor ?? 'start', class: kelas}, induk, t.teks);
    }

    // A link or a pointer: its path, its head, its label and its "/".
    function jalur(g, s) {
        unsur('path', {d: s.d}, g);
        unsur('polygon', {points: s.ujung}, g);
        if (s.label) tulisan(s.label, 'label-penunjuk', g);
        if (s.ujungTeks) tulisan(s.ujungTeks, 'ujung-teks', g);
    }

    // How a trace's steps are drawn alike: where each node it makes ends
    // (its neighbours in the chain after its last step, for tataLetak.tata),
    // and one size for all its steps (the largest at which every one fits,
    // of at most its first and last steps' sizes), for a room `lebar` by
    // `tinggi`. Kept for the trace shown.
    let gayaJejak = null;
    function gayaUntuk(lebar, tinggi) {
        if (jejak === null || jejak.steps.length === 0) return {};
        if (gayaJejak?.jejak === jejak && gayaJejak.lebar === lebar && gayaJejak.tinggi === tinggi) {
            return gayaJejak.opsi;
        }
        const rantai = jejak.steps.at(-1).list.chain;
        const celah = jejak.steps.at(-1).list.chainLeftOut > 0 ? 6 : -1;  // where the box of those left out stands
        const tujuan = new Map(rantai.map((n, i) => [n.number, {
            sebelum: i > 0 && i !== celah ? rantai[i - 1].number : null,
            sesudah: i + 1 < rantai.length && i + 1 !== celah ? rantai[i + 1].number : null,
        }]));
        // The size that the first and the last step take, made smaller
        // while some step does not fit at it.
        const ukuran = (langkah) =>
            tataLetak.tataPas(langkah.list, langkah.change, lebar, tinggi, {tujuan}).huruf;
        let huruf = Math.min(ukuran(jejak.steps[0]), ukuran(jejak.steps.at(-1)));
        for (const langkah of jejak.steps) {
            while (huruf > tataLetak.HURUF_MIN &&
                   !tataLetak.tataPada(langkah.list, langkah.change, lebar, tinggi, huruf, tujuan).muat) {
                huruf -= 2;
            }
        }
        const opsi = {tujuan, hurufMaks: huruf};
        gayaJejak = {jejak, lebar, tinggi, opsi};
        return opsi;
    }

    // Draws `daftar` (a list as Page::list gives it) to fit the room it
    // has, with what `perubahan` did marked: a step of the trace shown, if
    // `perubahan` is given, drawn as the trace's other steps are.
    function gambar(daftar, perubahan) {
        const sempit = !matchMedia('(min-width: 50rem)').matches;
        const lebar = Math.max(kanvas.clientWidth - 4, 200);
        const tinggi = sempit ? Math.max(innerHeight * 0.55, 200) : Math.max(kanvas.clientHeight - 4, 120);
        const opsi = perubahan ? gayaUntuk(lebar, tinggi) : {};
        const bentuk = tataLetak.tataPas(daftar, perubahan, lebar, tinggi, opsi);
        svg.replaceChildren();
        for (const k of bentuk.kotak) {
            const g = unsur('g', {
                class: 'node', 'data-value': k.nilai, 'data-name': k.nama,
                'data-step': k.langkah ?? undefined, 'data-deleted': k.dihapus,
                'data-lost': k.hilang, 'data-changed': k.berubah,
            }, svg);
            unsur('rect', {x: k.x, y: k.y, width: k.w, height: k.h}, g);
            unsur('text', {x: k.x + k.w / 2, y: k.y + 37, 'text-anchor': 'middle'}, g, String(k.nilai));
            if (k.nomor) unsur('text', {class: 'nomor', x: k.x + k.w - 4, y: k.y + 14, 'text-anchor': 'end'}, g, k.nomor);
            if (k.label) unsur('text', {class: 'label', x: k.x + k.w / 2, y: k.y + k.h + 20, 'text-anchor': 'middle'}, g, k.label);
        }
        if (bentuk.celah) {
            const c = bentuk.celah;
            const g = unsur('g', {
                class: 'celah', 'data-gap': c.jumlah, 'data-read': c.dibaca, 'data-changed': c.berubah,
            }, svg);
            unsur('rect', {x: c.x, y: c.y, width: c.w, height: c.h}, g);
            const t = unsur('text', {class: 'kecil', x: c.x + c.w / 2, 'text-anchor': 'middle'}, g);
            unsur('tspan', {x: c.x + c.w / 2, y: c.y + 25}, t, c.teks[0]);
            unsur('tspan', {x: c.x + c.w / 2, y: c.y + 45}, t, c.teks[1]);
        }
        if (bentuk.jalanMasuk) jalur(unsur('g', {class: 'jalan-masuk'}, svg), bentuk.jalanMasuk);
        for (const s of bentuk.tautan) {
            const g = unsur('g', {
                class: `tautan ${s.medan}${s.beda ? ' beda' : ''}`, 'data-link': s.medan,
                'data-from': s.dari, 'data-to': s.ke ?? 'null',
                'data-changed': s.berubah, 'data-read': s.dibaca,
            }, svg);
            jalur(g, s);
        }
        for (const p of bentuk.penunjuk) {
            const g = unsur('g', {
                class: 'penunjuk', 'data-pointer': p.nama, 'data-value': p.nilai ?? 'null',
                'data-to': p.ke ?? 'null', 'data-changed': p.berubah,
            }, svg);
            jalur(g, p);
        }
        for (const t of bentuk.teks) tulisan(t, t.kelas, svg);

        // The panels beside the drawing grow with its values (page.css).
        document.documentElement.style.setProperty('--huruf-gambar', `${bentuk.huruf}px`);
        svg.setAttribute('viewBox', `0 0 ${bentuk.lebar} ${bentuk.tinggi}`);
        svg.setAttribute('width', bentuk.lebar * bentuk.skala);
        svg.setAttribute('height', bentuk.tinggi * bentuk.skala);
        svg.setAttribute('aria-label', ringkasan(daftar, perubahan));
        tampakkanPerubahan();
    }

    // Where the drawing is larger than its room, the drawing scrolls (never
    // the page) so that what the step changed is in view.
    function tampakkanPerubahan() {
        const berubah = svg.querySelector('[data-changed], [data-read]');
        if (!berubah) return;
        const r = berubah.getBoundingClientRect();
        const k = kanvas.getBoundingClientRect();
        if (r.top < k.top || r.bottom > k.bottom) {
            kanvas.scrollTop += r.top - k.top - Math.max(0, (kanvas.clientHeight - r.height) / 2);
        }
        if (r.left < k.left || r.right > k.right) {
            kanvas.scrollLeft += r.left - k.left - Math.max(0, (kanvas.clientWidth - r.width) / 2);
        }
    }

    // The drawing in words, for a screen reader: what the step changed,
    // then the list.
    function ringkasan(daftar, perubahan) {
        const nama = new Map([...daftar.chain, ...daftar.others].map((n) => [n.number, n.name]));
        for (const [nomor, n] of Object.entries(daftar.undrawn ?? {})) nama.set(Number(nomor), n);
        const namaDari = (nomor) => nomor === null ? '/' : (nama.get(nomor) ?? '?');
        const ke = (p) => p === null ? '/' : p.name;
        let teks = '';
        if (perubahan) {
            const n = daftar.chain.concat(daftar.others).find((m) => m.number === perubahan.node);
            if (perubahan.kind === 'made') teks = `Node ${namaDari(perubahan.node)} baru dibuat. `;
            if (perubahan.kind === 'deleted') teks = `Node ${namaDari(perubahan.node)} dihapus. `;
            if (perubahan.kind === 'value') teks = `Data node ${namaDari(perubahan.node)} ditulis: ${n ? n.value : '?'}. `;
            if (perubahan.kind === 'written' || perubahan.kind === 'read') {
                const tujuan = n ? namaDari(n[perubahan.field]) : '?';
                teks = `${namaDari(perubahan.node)}.${perubahan.field} ${perubahan.kind === 'written' ? 'ditulis' : 'dibaca'}: menunjuk ${tujuan}. `;
            }
            if (perubahan.kind === 'pointers') {
                const p = {HEAD: daftar.head, TAIL: daftar.tail, temp: daftar.temp};
                teks = perubahan.pointers.map((x) => `${x} kini menunjuk ${ke(p[x])}`).join(', ') + '. ';
            }
            if (perubahan.kind === 'local') {
                const l = (daftar.locals ?? []).find((x) => x.name === perubahan.name);
                teks = `${perubahan.name} kini menunjuk ${l ? ke(l.to) : '?'}. `;
            }
        }
        if (daftar.chain.length === 0) {
            teks += 'Antrian kosong.';
        } else {
            const nilai = daftar.chain.map((n) => n.name + (n.deleted ? ' (dihapus)' : ''));
            if (daftar.chainLeftOut > 0) nilai.splice(6, 0, `… ${daftar.chainLeftOut} node …`);
            teks += `Dari HEAD: ${nilai.join(', ')}.`;
        }
        teks += ` HEAD ${ke(daftar.head)}, TAIL ${ke(daftar.tail)}, temp ${ke(daftar.temp)}` +
            (daftar.locals ?? []).map((l) => `, ${l.name} ${ke(l.to)}`).join('') + '.';
        const lain = daftar.others.filter((n) => !n.lost).map((n) => n.name + (n.deleted ? ' (dihapus)' : ''));
        const hilang = daftar.others.filter((n) => n.lost).map((n) => n.name);
        if (daftar.circle) {
            teks += ` Lingkaran: next dari ${namaDari(daftar.circle.from)} kembali ke ${namaDari(daftar.circle.to)}.`;
        }
        if (lain.length > 0) teks += ` Sedang ditautkan: ${lain.join(', ')}.`;
        if (hilang.length > 0) teks += ` Hilang: ${hilang.join(', ')}.`;
        return teks;
    }

    // Draws the step shown, or the list as it is, and lists the trace.
    function gambarSekarang() {
        gambarTertunda = false;
        if (modul === null) return;  // drawn once the module is ready
        const langkah = jejak !== null ? jejak.steps[langkahIni] : undefined;
        tulisJejak();
        if (langkah) {
            gambar(langkah.list, langkah.change);
        } else {
            gambar(JSON.parse(modul.antrian()), null);
        }
        keluaran.scrollTop = keluaran.scrollHeight;
    }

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
        const mulai = performance.now();
        const selesai = (jawaban) => {
            gambarSekarang();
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

    // The lines given in Perintah, oldest first, for ArrowUp and ArrowDown
    // to bring back; `dariRiwayat` is the one shown, or riwayat.length for
    // the line being typed, kept in `diketik`.
    const riwayat = [];
    let dariRiwayat = 0;
    let diketik = '';

    // On a touch screen, Enter also puts the keyboard away, so that the
    // drawing can be seen.
    const layarSentuh = matchMedia('(pointer: coarse)');

    // A refused line stays, to be corrected.
    $('baris').addEventListener('submit', (e) => {
        e.preventDefault();
        if (perintah.disabled) return;
        const baris = perintah.value;
        if (sibuk) return;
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

    // A text of several lines pasted into the command line runs line by
    // line, as a script does in the console: each line's output and refusal
    // are shown. What was typed before and after the cursor belongs to the
    // first and the last line.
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
                   e.target !== barisKode && e.target !== keluaran) {  // those two scroll
            pilihLangkah(e.key === 'Home' ? 0 : jejak.steps.length - 1);
            e.preventDefault();
        }
    });
    addEventListener('resize', jadwalkanGambar);
    // On a short screen the legend starts folded.
    if (innerHeight < 640) $('keterangan').open = false;
    $('keterangan').addEventListener('toggle', jadwalkanGambar);

    // On a phone the code starts folded, under the drawing.
    if (!matchMedia('(min-width: 50rem)').matches) $('kode-lipat').open = false;
    $('kode-lipat').addEventListener('toggle', jadwalkanGambar);
    tulisKode();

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
                    perintah.placeholder = 'Peramban ini tidak bisa menjalankan Antrian ' +
                        '(perlu Chrome 95, Firefox 113, Safari 16.4 atau lebih baru)';
                    tambahKeluaran('penolakan', `Modul tidak bisa dimuat: ${galat}`);
                });
            return {};
        },
        tempatKode: (tumpukan) => Kode.tempat(tumpukan, antrianSumber.tabel),
        rekursiKode: () => Kode.rekursi(Kode.tumpukanDalam(), antrianSumber.tabel),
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
        gambarSekarang();
        perintah.disabled = false;
        perintah.placeholder = 'misalnya: kanan 40';
        // The command line takes the keyboard, unless the page is in a frame
        // that the reader is not using (the workshop's, while its editor is).
        if (window.parent === window || document.hasFocus()) perintah.focus();
        document.documentElement.dataset.siapMs = performance.now().toFixed(1);
    });

    // The scripts stand last in the page, so that the browser can show it
    // before they run. Unpacking starts at once: the module compiles beside the
    // page. Its own script and the first drawing wait for the page's first
    // frame (or half a second, in a tab not shown), so that they do not hold
    // it back.
    const kompilasi = antrianModul();
    let dimulai = false;
    const mulai = () => {
        if (dimulai) return;
        dimulai = true;
        muatModul(kompilasi);
    };
    requestAnimationFrame(() => setTimeout(mulai));
    setTimeout(mulai, 500);

    // For a teacher's console, or a script: antrian.jalankan('kanan 5')
    // runs a command as the command line does, and draws at the next frame.
    window.antrian = {
        jalankan(baris) {
            const jawaban = jalankan(String(baris));
            if (jawaban instanceof Promise) return jawaban.then((j) => (jadwalkanGambar(), j));
            jadwalkanGambar();
            return jawaban;
        },
    };
})();
