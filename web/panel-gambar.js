// The drawing: the SVG of the shapes that layout.js places for a list (as
// explorer::Page::list and each step of a trace give it), every node, link
// and pointer carrying the testing contract's attributes (HACKING.md), what
// the step changed marked, scrolled into view where the drawing is larger
// than its room, and said in words for a screen reader.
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

    // How a trace's steps are drawn alike: where each node it makes ends
    // (its neighbours in the chain after its last step, for tataLetak.tata),
    // and one size for all its steps (the largest at which every one fits,
    // of at most its first and last steps' sizes), for a room `lebar` by
    // `tinggi`. Kept for the trace shown.
    let gayaJejak = null;
    function gayaUntuk(jejak, lebar, tinggi) {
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
    // has, with what `perubahan` did marked: a step of the trace `jejak`, if
    // `perubahan` is given, drawn as the trace's other steps are.
    function gambar(daftar, perubahan, jejak = null) {
        const sempit = !matchMedia('(min-width: 50rem)').matches;
        const lebar = Math.max(kanvas.clientWidth - 4, 200);
        const tinggi = sempit ? Math.max(innerHeight * 0.55, 200) : Math.max(kanvas.clientHeight - 4, 120);
        const opsi = perubahan ? gayaUntuk(jejak, lebar, tinggi) : {};
        const bentuk = tataLetak.tataPas(daftar, perubahan, lebar, tinggi, opsi);
        svg.replaceChildren();
        for (const k of bentuk.kotak) {
            const g = unsur('g', {
                class: 'node', 'data-value': k.nilai, 'data-name': k.nama,
                'data-step': k.langkah ?? undefined, 'data-deleted': k.dihapus,
                'data-lost': k.hilang, 'data-changed': k.berubah, 'data-read': k.dibaca,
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

    return {gambar};
})();
