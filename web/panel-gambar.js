// The drawing: the SVG of the shapes that layout.js places for a list (as
// explorer::Page::list and each step of a trace give it), every node, link
// and pointer carrying the testing contract's attributes (HACKING.md), what
// the step changed marked, scrolled into view where the drawing is larger
// than its room, moving smoothly from step to step, and said in words for a
// screen reader (kalimat.js).
'use strict';

const PanelGambar = (() => {
    const svg = document.getElementById('gambar');
    const kanvas = document.getElementById('kanvas');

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

    // How a trace's steps are drawn alike: on one stage (layout.js's
    // panggung: each node in one place through the operation), at one size,
    // the largest at which every step fits, of at most the last step's, and
    // in one room, the largest any step takes at that size, for a room
    // `lebar` by `tinggi`. Kept for the trace shown.
    let gayaJejak = null;
    function gayaUntuk(jejak, lebar, tinggi) {
        if (jejak === null || jejak.steps.length === 0) return {};
        if (gayaJejak?.jejak === jejak && gayaJejak.lebar === lebar && gayaJejak.tinggi === tinggi) {
            return gayaJejak.opsi;
        }
        const panggung = tataLetak.panggung(jejak.steps.map((langkah) => langkah.list));
        const pada = (langkah, huruf) =>
            tataLetak.tataPada(langkah.list, langkah.change, lebar, tinggi, huruf, panggung);
        let huruf = tataLetak.tataPas(jejak.steps.at(-1).list, null, lebar, tinggi, {panggung}).huruf;
        for (const langkah of jejak.steps) {
            while (huruf > tataLetak.HURUF_MIN && !pada(langkah, huruf).muat) huruf -= 2;
        }
        const ruang = {lebar: 0, tinggi: 0};
        for (const langkah of jejak.steps) {
            const bentuk = pada(langkah, huruf);
            ruang.lebar = Math.max(ruang.lebar, bentuk.lebar);
            ruang.tinggi = Math.max(ruang.tinggi, bentuk.tinggi);
        }
        const opsi = {panggung, hurufMaks: huruf, ruang};
        gayaJejak = {jejak, lebar, tinggi, opsi};
        return opsi;
    }

    // Where each node, link and pointer stood in the drawing before, for
    // the next to move from: node number -> {x, y, dihapus}; "number.next"
    // -> the link's path; pointer name -> its label's {x, y}. With the room
    // and the scale it was drawn in.
    let sebelumnya = null;
    const geraknyaPelan = matchMedia('(prefers-reduced-motion: reduce)');
    const LAMA = 250;  // ms

    // Moves what changed from where it stood (sebelumnya) to where it
    // stands now, in LAMA ms: a node glides to its place (and the links and
    // pointers that move with it), a new node, link or pointer grows in, a
    // deleted node fades to dashed; a link whose two ends moved apart fades
    // in. Nothing, where the reader asks for less motion. The animations of
    // a drawing end with it, when the next replaces it, so stepping fast
    // never queues them. Says how many it started (data-animasi).
    function gerakkan(bentuk, gambarIni) {
        let jumlah = 0;
        const mulai = (e, bingkai, opsi = {}) => {
            e.animate(bingkai, {duration: LAMA, easing: 'ease-out', ...opsi});
            ++jumlah;
        };
        const geser = (dx, dy) => [{transform: `translate(${dx}px, ${dy}px)`}, {transform: 'none'}];
        const bergeser = (a, b) => a && b && (Math.abs(a.x - b.x) > 0.5 || Math.abs(a.y - b.y) > 0.5);
        const lama = sebelumnya;
        const delta = new Map();  // node number -> how far it moved
        if (lama) {
            for (const k of bentuk.kotak) {
                const g = gambarIni.kotak.get(k.number);
                const dulu = lama.kotak.get(k.number);
                if (!dulu) {
                    mulai(g, [{opacity: 0, transform: 'scale(0.6)'}, {opacity: 1, transform: 'none'}]);
                    continue;
                }
                if (bergeser(dulu, k)) {
                    delta.set(k.number, {x: dulu.x - k.x, y: dulu.y - k.y});
                    mulai(g, geser(dulu.x - k.x, dulu.y - k.y));
                }
                if (k.dihapus && !dulu.dihapus) {
                    mulai(g.querySelector('rect'), [{strokeDasharray: '13 0', stroke: '#000', offset: 0}]);
                }
            }
            for (const t of bentuk.tautan) {
                const g = gambarIni.tautan.get(`${t.nomor}.${t.medan}`);
                const dulu = lama.tautan.get(`${t.nomor}.${t.medan}`);
                if (t.berubah || dulu === undefined) {
                    const path = g.querySelector('path');
                    path.setAttribute('pathLength', '1');
                    mulai(path, [{strokeDasharray: '0 1'}, {strokeDasharray: '1 0'}]);
                    setTimeout(() => path.removeAttribute('pathLength'), LAMA + 50);
                    mulai(g.querySelector('polygon'), [{opacity: 0}, {opacity: 0, offset: 0.6}, {opacity: 1}]);
                    continue;
                }
                if (dulu === t.d) continue;
                const dari = delta.get(t.nomor);
                const ke = t.keNomor === null ? dari : delta.get(t.keNomor);
                if (dari && ke && Math.abs(dari.x - ke.x) < 0.5 && Math.abs(dari.y - ke.y) < 0.5) {
                    mulai(g, geser(dari.x, dari.y));
                } else {
                    mulai(g, [{opacity: 0}, {opacity: 1}]);
                }
            }
            for (const p of bentuk.penunjuk) {
                const g = gambarIni.penunjuk.get(p.nama);
                const dulu = lama.penunjuk.get(p.nama);
                if (!dulu) {
                    mulai(g, [{opacity: 0}, {opacity: 1}]);
                } else if (bergeser(dulu, p.label)) {
                    mulai(g, geser(dulu.x - p.label.x, dulu.y - p.label.y));
                }
            }
        }
        return jumlah;
    }

    // What the next drawing moves from.
    function ingat(bentuk) {
        return {
            kotak: new Map(bentuk.kotak.map((k) => [k.number, {x: k.x, y: k.y, dihapus: k.dihapus}])),
            tautan: new Map(bentuk.tautan.map((t) => [`${t.nomor}.${t.medan}`, t.d])),
            penunjuk: new Map(bentuk.penunjuk.map((p) => [p.nama, {x: p.label.x, y: p.label.y}])),
        };
    }

    // The drawing's room, as the last drawing found it: its box (not the
    // room inside it, which a scroll bar coming or going changes), which
    // changes with what stands around it (the caption, the panels' text
    // growing with the drawing).
    let ruangKanvas = '';
    const ruangKanvasKini = () => `${kanvas.offsetWidth}x${kanvas.offsetHeight}`;
    // Whether the room changed since the last drawing, which should then be
    // drawn again.
    const ruangnyaBerubah = () => ruangKanvasKini() !== ruangKanvas;

    // Draws `daftar` (a list as Page::list gives it) to fit the room it
    // has, with what `perubahan` did marked: step `i` of the trace `jejak`,
    // if `perubahan` is given, drawn as the trace's other steps are. What
    // moved since the drawing before moves smoothly, if it was drawn in the
    // same room at the same scale. In words (kalimat.js), the step and the
    // list, for a screen reader.
    function gambar(daftar, perubahan, jejak = null, i = 0) {
        ruangKanvas = ruangKanvasKini();
        const sempit = !matchMedia('(min-width: 50rem)').matches;
        const lebar = Math.max(kanvas.clientWidth - 4, 200);
        const tinggi = sempit ? Math.max(innerHeight * 0.55, 200) : Math.max(kanvas.clientHeight - 4, 120);
        const opsi = perubahan ? gayaUntuk(jejak, lebar, tinggi) : {};
        const bentuk = tataLetak.tataPas(daftar, perubahan, lebar, tinggi, opsi);
        const ukuran = {lebar: Math.max(bentuk.lebar, opsi.ruang?.lebar ?? 0),
            tinggi: Math.max(bentuk.tinggi, opsi.ruang?.tinggi ?? 0)};
        svg.replaceChildren();
        const gambarIni = {kotak: new Map(), tautan: new Map(), penunjuk: new Map()};
        for (const k of bentuk.kotak) {
            const g = unsur('g', {
                class: 'node', 'data-number': k.number, 'data-value': k.nilai, 'data-name': k.nama,
                'data-step': k.langkah ?? undefined, 'data-deleted': k.dihapus,
                'data-lost': k.hilang, 'data-changed': k.berubah, 'data-read': k.dibaca,
            }, svg);
            gambarIni.kotak.set(k.number, g);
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
            gambarIni.tautan.set(`${s.nomor}.${s.medan}`, g);
            jalur(g, s);
        }
        for (const p of bentuk.penunjuk) {
            const g = unsur('g', {
                class: 'penunjuk', 'data-pointer': p.nama, 'data-value': p.nilai ?? 'null',
                'data-to': p.ke ?? 'null', 'data-changed': p.berubah,
            }, svg);
            gambarIni.penunjuk.set(p.nama, g);
            jalur(g, p);
        }
        for (const t of bentuk.teks) tulisan(t, t.kelas, svg);

        // The panels beside the drawing grow with its values (page.css);
        // set only when it changes, since every element of the page inherits
        // it.
        const huruf = `${bentuk.huruf}px`;
        if (document.documentElement.style.getPropertyValue('--huruf-gambar') !== huruf) {
            document.documentElement.style.setProperty('--huruf-gambar', huruf);
        }
        svg.setAttribute('viewBox', `0 0 ${ukuran.lebar} ${ukuran.tinggi}`);
        svg.setAttribute('width', ukuran.lebar * bentuk.skala);
        svg.setAttribute('height', ukuran.tinggi * bentuk.skala);
        svg.setAttribute('aria-label', perubahan
            ? `${Kalimat.langkah(jejak, i)} ${Kalimat.daftar(daftar, jejak, i)}` : Kalimat.daftar(daftar));
        const ruangnya = `${lebar}x${tinggi}@${bentuk.skala}`;
        const sama = sebelumnya?.ruang === ruangnya;
        svg.dataset.animasi = String(sama && !geraknyaPelan.matches ? gerakkan(bentuk, gambarIni) : 0);
        sebelumnya = {...ingat(bentuk), ruang: ruangnya};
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

    return {gambar, ruangnyaBerubah};
})();
