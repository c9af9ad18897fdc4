// Where each box, arrow and pointer of the drawing goes: a function from a
// snapshot of the list (the JSON of explorer::Page::list, or the list after
// one step of a trace) to shapes, with no browser in sight.
// panel-gambar.js turns the shapes into SVG; tests/layout.test.mjs tests
// them under node.
//
// The drawing shows every node the snapshot holds, once, as a box:
//   - the chain from HEAD along `next`, in rows, in order (of a long chain,
//     its first 6 and last 6, with a box for those left out between them,
//     marked where the step read or changed one of them);
//   - a node being linked in, above the gap it will fill: before the node
//     its `next` points to, or after the node its `prev` points to (or a
//     node of the chain points to it); linked to nothing yet, above the gap
//     that the caller says it ends in (`tujuan`), from its first step;
//   - a lost node, which nothing reaches any more, apart below, marked.
// A node deleted during the operation stays, dashed, while something
// points at it; its links are gone with it. Every link of a node alive is
// one arrow, to the box it points at wherever that is, or to a "/" of its
// own; every pointer is one arrow, and HEAD, TAIL and temp on one node
// stack above it, each touching it.
//
// Lengths are in the drawing's units; a value is written 20 units high.
// `tataPas` chooses the scale, pixels per unit, that fits the drawing in
// the room it has.
'use strict';

const tataLetak = (() => {
    const N = typeof Nama !== 'undefined' ? Nama : require('./nama.js');
    const HURUF = 20;          // the values' font size
    const HURUF_KECIL = 16;    // labels and pointers
    const LEBAR_HURUF = 0.6;   // a monospace character's width, in font sizes
    const TINGGI = 60;         // a box
    const Y_NEXT = 20;         // where next leaves a box, from its top
    const Y_PREV = 42;         // where prev leaves it
    const JARAK = 64;          // between two boxes side by side
    const TEPI = 56;           // room beside a row for a null link's "/"
    const BARIS_PENUNJUK = 22; // one pointer's label in a stack
    const BAWAH = 28;          // under a box: its label
    const LAJUR = 36;          // between two rows: the lanes of the links that wrap
    const HURUF_MIN = 16;      // the scale's bounds, as a value's size in pixels
    const HURUF_MAKS = 48;

    const lebarTeks = (teks, ukuran) => String(teks).length * ukuran * LEBAR_HURUF;

    // A straight or curved arrow from `a` to `b` ({x, y}), as a path and the
    // triangle of its head at `b`; `c1` and `c2` bend it (a cubic curve).
    function panah(a, b, c1, c2) {
        const d = c1
            ? `M${r(a.x)},${r(a.y)} C${r(c1.x)},${r(c1.y)} ${r(c2.x)},${r(c2.y)} ${r(b.x)},${r(b.y)}`
            : `M${r(a.x)},${r(a.y)} L${r(b.x)},${r(b.y)}`;
        const dari = c2 ?? a;
        let dx = b.x - dari.x;
        let dy = b.y - dari.y;
        const panjang = Math.hypot(dx, dy) || 1;
        dx /= panjang;
        dy /= panjang;
        const ujung = [
            [b.x, b.y],
            [b.x - dx * 12 - dy * 6, b.y - dy * 12 + dx * 6],
            [b.x - dx * 12 + dy * 6, b.y - dy * 12 - dx * 6],
        ].map(([x, y]) => `${r(x)},${r(y)}`).join(' ');
        return {d, ujung, titik: [a, b, c1, c2].filter(Boolean), mulai: a, akhir: b};
    }

    // A path through `titik` ({x, y}), its head at the last.
    function garis(titik) {
        const d = 'M' + titik.map((t) => `${r(t.x)},${r(t.y)}`).join(' L');
        const a = titik.at(-2);
        const b = titik.at(-1);
        return {d, ujung: panah(a, b).ujung, titik, mulai: titik[0], akhir: b};
    }

    const r = (n) => Math.round(n * 10) / 10;

    // The keys of a snapshot's chain, from HEAD: node numbers, and 'celah'
    // for the box of the nodes left out, after the first 6.
    function kunciRantai(daftar) {
        const kunci = daftar.chain.map((n) => n.number);
        if (daftar.chainLeftOut > 0) kunci.splice(6, 0, 'celah');
        return kunci;
    }

    // Where the pointers' labels fit in a stack above a box: the room left
    // of the box that the longest takes.
    const kiriUntuk = (namaPenunjuk) =>
        Math.max(TEPI, 30 + Math.max(0, ...namaPenunjuk.map((n) => lebarTeks(n, HURUF_KECIL))));

    // The stage of an operation's steps, `semuaDaftar` (the list after each
    // one, in order), so that each node keeps its place from step to step:
    // the slots of the drawing, left to right, as `urutan`, every node that
    // any step draws in the chain or beside it, in the order of the chains
    // (the last step's, then each earlier one's, a node missing put after
    // the one before it there); a node that is in no chain stands before
    // the node its `next` points to, after its `prev`'s, or at the end, and
    // a lost one that was never in a chain apart, below. And the room that
    // any step takes: the pointers stacked on each slot, the pointers with
    // no box (null, or a node not drawn) on a line of their own, the texts
    // under the rows. A single snapshot is a stage of its own.
    function panggung(semuaDaftar) {
        const urutan = [];
        const ada = new Set();
        const sisipkan = (kunci, deret, i) => {
            for (let j = i - 1; j >= 0; --j) {
                if (ada.has(deret[j])) return urutan.splice(urutan.indexOf(deret[j]) + 1, 0, kunci);
            }
            for (let j = i + 1; j < deret.length; ++j) {
                if (ada.has(deret[j])) return urutan.splice(urutan.indexOf(deret[j]), 0, kunci);
            }
            return urutan.push(kunci);
        };
        const tambah = (kunci, deret, i) => {
            if (ada.has(kunci)) return;
            sisipkan(kunci, deret, i);
            ada.add(kunci);
        };
        const terbalik = [...semuaDaftar].reverse();
        for (const daftar of terbalik) {
            const deret = kunciRantai(daftar);
            deret.forEach((kunci, i) => tambah(kunci, deret, i));
        }
        // Beside what they link to; a node not yet linked to anything at the
        // end, where a new node goes.
        for (const daftar of terbalik) {
            for (const n of daftar.others) {
                if (ada.has(n.number) || n.lost) continue;
                if (ada.has(n.next)) {
                    urutan.splice(urutan.indexOf(n.next), 0, n.number);
                } else if (ada.has(n.prev)) {
                    urutan.splice(urutan.indexOf(n.prev) + 1, 0, n.number);
                } else {
                    urutan.push(n.number);
                }
                ada.add(n.number);
            }
        }
        const terpisah = new Set();  // lost at every step it is drawn
        for (const daftar of semuaDaftar) {
            for (const n of daftar.others) if (!ada.has(n.number)) terpisah.add(n.number);
        }
        // The room each step takes, at its largest.
        const tumpukan = new Map();  // key -> the most pointers on it at a step
        const lepas = new Map();     // pointer name -> the widest it is without a box
        const nama = new Set(['HEAD', 'TAIL', 'temp']);
        let panjang = 2;
        let lebarCelah = 0;
        let hilangTerpisah = 0;
        const ruang = {kosong: false, lingkaran: false, lebih: false};
        for (const daftar of semuaDaftar) {
            const semua = [...daftar.chain, ...daftar.others];
            panjang = Math.max(panjang, ...semua.map((n) => String(n.value).length));
            if (daftar.chainLeftOut > 0) lebarCelah = Math.max(lebarCelah, ...teksCelah(daftar.chainLeftOut).map((t) => lebarTeks(t, HURUF_KECIL)));
            const digambar = new Set(semua.map((n) => n.number));
            const di = new Map();
            for (const [namaP, p] of penunjukDari(daftar)) {
                nama.add(namaP);
                if (p !== null && digambar.has(p.number)) {
                    di.set(p.number, (di.get(p.number) ?? 0) + 1);
                } else {
                    lepas.set(namaP, Math.max(lepas.get(namaP) ?? 0, lebarLepas(namaP, p)));
                }
            }
            for (const [nomor, k] of di) tumpukan.set(nomor, Math.max(tumpukan.get(nomor) ?? 0, k));
            hilangTerpisah = Math.max(hilangTerpisah, daftar.others.filter((n) => terpisah.has(n.number)).length);
            ruang.kosong ||= daftar.chain.length === 0;
            ruang.lingkaran ||= Boolean(daftar.circle);
            ruang.lebih ||= daftar.othersLeftOut > 0;
        }
        // The pointers without a box, in the order they are named.
        const urutanLepas = [...nama].filter((n) => lepas.has(n));
        return {
            urutan, terpisah, tumpukan, hilangTerpisah, ...ruang,
            lepas: urutanLepas.map((n) => [n, lepas.get(n)]),
            kiri: kiriUntuk([...nama]),
            lebarKotak: panjang * HURUF * LEBAR_HURUF + 28,
            lebarCelah: lebarCelah + 16,
        };
    }

    const teksCelah = (jumlah) => [`… ${jumlah} node `, 'tidak digambar …'];

    const penunjukDari = N.penunjuk;

    // What a pointer with no box points at, in words, and the room it takes
    // on the line of such pointers.
    const ujungLepas = (p) => p === null ? '/' : p.number === '?' ? '? (bukan node)' : `${p.name} (tidak digambar)`;
    const lebarLepas = (namaP, p) => lebarTeks(namaP, HURUF_KECIL) + 6 + 30 + 4 +
        lebarTeks(ujungLepas(p), p === null ? HURUF : HURUF_KECIL) + 28;

    // The shapes of `daftar`, drawn `lebarTersedia` units wide at most (one
    // box a row if even that is too wide), with what `perubahan` did marked,
    // on the stage `pg` (panggung) of the operation it is a step of, or of
    // its own. Each part is laid out by a function of its own, on `t`, what
    // they share: the step, the stage, the slots and the shapes so far.
    function tata(daftar, perubahan, lebarTersedia, pg = panggung([daftar])) {
        const nama = N.penamaNode(daftar);
        const t = {
            daftar, pg, lebarTersedia, berubah: perubahan ?? {},
            W: pg.lebarKotak, KIRI: pg.kiri,
            semua: [...daftar.chain, ...daftar.others],
            // A link's target: a node's name, null, or "?" for a pointer
            // that is no node's (a link never written).
            namaDari: (nomor) => nomor === null ? null : nama(nomor),
            kotak: new Map(),  // number -> the item of a node's box drawn
            hasil: {kotak: [], tautan: [], penunjuk: [], teks: [], celah: null, jalanMasuk: null},
        };
        aturSlot(t);
        aturPenunjuk(t);
        // Top to bottom: the loose pointers, each row, the texts under them,
        // then the lost nodes.
        let y = tataPenunjukLepas(t, 8);
        y = tataBaris(t, y);
        y = tataTeksBawah(t, y);
        y = tataHilang(t, y);
        tataKotak(t);
        tataTautan(t);
        tataPenunjukDiKotak(t);
        return ukur(t, y);
    }

    // The slots, in rows (`t.baris`): each node of the stage where this
    // step draws it, the box of those left out where it has one, or
    // nothing (`t.barisan`, in order); the nodes in a slot (`t.diSlot`),
    // and the lost nodes that were in no chain, which stand apart below
    // (`t.hilang`).
    function aturSlot(t) {
        const {daftar, pg, W, KIRI} = t;
        const diGambar = new Map(t.semua.map((n) => [n.number, n]));
        t.barisan = pg.urutan.map((kunci) => {
            if (kunci !== 'celah') return {kunci, n: diGambar.get(kunci) ?? null, w: W};
            return daftar.chainLeftOut > 0
                ? {kunci, celah: daftar.chainLeftOut, teks: teksCelah(daftar.chainLeftOut), w: Math.max(W, pg.lebarCelah)}
                : {kunci, n: null, w: Math.max(W, pg.lebarCelah)};
        });
        t.baris = [];
        let x = KIRI;
        for (const item of t.barisan) {
            if (t.baris.length === 0 || (x + item.w + TEPI > t.lebarTersedia && t.baris.at(-1).length > 0)) {
                t.baris.push([]);
                x = KIRI;
            }
            item.x = x;
            item.baris = t.baris.length - 1;
            item.kolom = t.baris.at(-1).length;
            t.baris.at(-1).push(item);
            x += item.w + JARAK;
        }
        t.diSlot = new Map(t.barisan.filter((i) => i.n).map((i) => [i.n.number, i]));
        t.hilang = t.semua.filter((n) => !t.diSlot.has(n.number));
        t.terpisah = [];  // the items of those lost nodes
    }

    // The pointers (`t.penunjuk`): on the box they point to (`t.tumpukan`,
    // number -> the names on it, in order), or, null or not drawn, on a
    // line of their own at the top (`t.lepas`).
    function aturPenunjuk(t) {
        t.penunjuk = penunjukDari(t.daftar);
        t.tumpukan = new Map();
        t.lepas = new Map();
        const digambar = (nomor) => t.diSlot.has(nomor) || t.hilang.some((n) => n.number === nomor);
        for (const [namaP, p] of t.penunjuk) {
            if (p !== null && digambar(p.number)) {
                t.tumpukan.set(p.number, [...(t.tumpukan.get(p.number) ?? []), namaP]);
            } else {
                t.lepas.set(namaP, p);
            }
        }
    }

    // The room for the pointers stacked on the boxes of `items`: the most
    // that any step of the stage puts on one of them.
    function tinggiTumpukan(t, items) {
        const k = Math.max(0, ...items.map((i) => Math.max(t.pg.tumpukan.get(i.kunci ?? i.n?.number) ?? 0,
            (t.tumpukan.get(i.n?.number) ?? []).length)));
        return k * BARIS_PENUNJUK + (k > 0 ? 20 : 8);
    }

    // The line of the pointers with no box, from `y`, each in the place the
    // stage keeps for it; the `y` below it.
    function tataPenunjukLepas(t, y) {
        const {pg, lepas} = t;
        if (pg.lepas.length === 0 && lepas.size === 0) return y;
        let xl = 8;
        const tempat = [...pg.lepas, ...[...lepas.keys()].filter((n) => !pg.lepas.some(([m]) => m === n))
            .map((n) => [n, lebarLepas(n, lepas.get(n))])];
        for (const [namaP, lebarnya] of tempat) {
            if (lepas.has(namaP)) {
                const p = lepas.get(namaP);
                const a = {x: xl + lebarTeks(namaP, HURUF_KECIL) + 6, y: y + 16};
                const b = {x: a.x + 30, y: a.y};
                t.hasil.penunjuk.push({
                    nama: namaP, ke: p === null ? null : p.name, nilai: p === null ? null : p.value,
                    label: {x: xl, y: y + 22, teks: namaP, anchor: 'start'},
                    ...panah(a, b),
                    ujungTeks: {x: b.x + 1, y: y + 22, teks: ujungLepas(p)},
                    berubah: false,
                });
            }
            xl += lebarnya;
        }
        return y + 40;
    }

    // The rows of slots from `y`, each below the pointers stacked on it;
    // the `y` below the last.
    function tataBaris(t, y) {
        for (let b = 0; b < Math.max(t.baris.length, 1); ++b) {
            const items = t.baris[b] ?? [];
            const yKotak = y + tinggiTumpukan(t, items);
            for (const i of items) i.y = yKotak;
            y = yKotak + TINGGI + BAWAH;
            if (b < t.baris.length - 1) y += LAJUR;
        }
        return y;
    }

    // Under the rows: the empty list, and a circle, in words, where the
    // stage has room for them; the `y` below.
    function tataTeksBawah(t, y) {
        const {daftar, pg, KIRI} = t;
        if (pg.kosong || daftar.chain.length === 0) {
            if (daftar.chain.length === 0) t.hasil.teks.push({x: KIRI, y: y + 24, teks: 'Antrian kosong', kelas: ''});
            y += 40;
        }
        if (pg.lingkaran || daftar.circle) {
            if (daftar.circle) {
                t.hasil.teks.push({x: KIRI, y: y + 20, kelas: 'rusak',
                    teks: `Lingkaran: next dari ${t.namaDari(daftar.circle.from)} kembali ke ${t.namaDari(daftar.circle.to)}`});
            }
            y += 32;
        }
        return y;
    }

    // The lost nodes that were in no chain, apart below, in as many rows as
    // the stage's most lost nodes take, and the others left out; the `y`
    // below.
    function tataHilang(t, y) {
        const {daftar, pg, hilang, W, KIRI} = t;
        if (!(pg.hilangTerpisah > 0 || hilang.length > 0 || pg.lebih)) return y;
        const lebarLajur = Math.max(t.lebarTersedia, W + KIRI + TEPI);
        y += 16;
        if (hilang.length > 0) t.hasil.teks.push({x: 8, y: y + 20, teks: 'Tidak terjangkau lagi dari HEAD:', kelas: 'rusak'});
        y += 32;
        let xh = KIRI;
        let deret = [];
        const tutupDeret = () => {
            const yKotak = y + tinggiTumpukan(t, deret);
            for (const i of deret) i.y = yKotak;
            y = yKotak + TINGGI + BAWAH;
            deret = [];
            xh = KIRI;
        };
        const sebanyak = Math.max(pg.hilangTerpisah, hilang.length);
        for (let i = 0; i < sebanyak; ++i) {
            if (deret.length > 0 && xh + W + TEPI > lebarLajur) tutupDeret();
            const n = hilang[i];
            const item = {n: n ?? null, w: W, x: xh, deretHilang: y, kolom: deret.length};
            deret.push(item);
            if (n) t.terpisah.push(item);
            xh += W + JARAK;
        }
        if (deret.length > 0) tutupDeret();
        if (pg.lebih || daftar.othersLeftOut > 0) {
            if (daftar.othersLeftOut > 0) {
                t.hasil.teks.push({x: 8, y: y + 16, teks: `… dan ${daftar.othersLeftOut} node lagi`, kelas: 'kecil'});
            }
            y += 28;
        }
        return y;
    }

    // The boxes of the nodes, and the box of those left out, each marked
    // where the step changed or read it.
    function tataKotak(t) {
        const {berubah, semua} = t;
        for (const item of [...t.barisan, ...t.terpisah]) {
            if (!item.n && item.celah === undefined) continue;  // a slot empty at this step
            if (item.celah !== undefined) {
                // A step on a node left out marks the box that stands for it.
                const diCelah = (nomor) => nomor !== undefined && nomor !== null &&
                    !semua.some((n) => n.number === nomor);
                t.hasil.celah = {
                    x: item.x, y: item.y, w: item.w, h: TINGGI, teks: item.teks, jumlah: item.celah,
                    dibaca: (['read', 'compare'].includes(berubah.kind) && diCelah(berubah.node)) ||
                        diCelah(berubah.read?.node),
                    berubah: ['written', 'made', 'deleted', 'value'].includes(berubah.kind) &&
                        diCelah(berubah.node),
                };
                continue;
            }
            const n = item.n;
            t.kotak.set(n.number, item);
            let label = '';
            if (n.deleted) label = 'dihapus';
            else if (n.lost) label = 'hilang';
            else if (n.step !== null) label = `HEAD+${n.step}`;
            t.hasil.kotak.push({
                number: n.number, nama: n.name, nilai: n.value, langkah: n.step,
                dihapus: n.deleted, hilang: n.lost,
                x: item.x, y: item.y, w: item.w, h: TINGGI, label, nomor: n.numbered ? `#${n.number}` : '',
                berubah: ['made', 'deleted', 'value'].includes(berubah.kind) && berubah.node === n.number,
                dibaca: berubah.kind === 'compare' && berubah.node === n.number,
            });
        }
    }

    // How the slots stand to each other, for the links' routes: which
    // follow each other in the chain, side by side or from one row to the
    // next; the box of the nodes left out, and whether a link leads into
    // it (the 6th node's next, or the prev of the first after them).
    function aturUrutan(t) {
        const urutan = new Map(t.barisan.map((item, i) => [item, i]));
        // A slot empty at this step (a node not made yet, or gone) stands
        // between two boxes as a gap does: they still follow each other.
        const berturutan = (a, b) => urutan.has(a) && urutan.has(b) && urutan.get(a) < urutan.get(b) &&
            t.barisan.slice(urutan.get(a) + 1, urutan.get(b)).every((i) => !i.n && i.celah === undefined);
        t.bersebelahan = (a, b) => (berturutan(a, b) && a.baris === b.baris) ||
            (a.deretHilang !== undefined && a.deretHilang === b.deretHilang && b.kolom === a.kolom + 1);
        t.melompatBaris = (a, b) => berturutan(a, b) && b.baris > a.baris;
        t.celahItem = t.barisan.find((i) => i.celah !== undefined);
        const diRantai = new Map(t.daftar.chain.map((n, i) => [n.number, i]));
        t.keCelah = (item, medan) => t.celahItem !== undefined &&
            diRantai.get(item.n.number) === (medan === 'next' ? 5 : 6);
    }

    // The links of each node alive, each one arrow, marked where the step
    // wrote or read it; and the faint way out of the nodes left out.
    function tataTautan(t) {
        aturUrutan(t);
        const {berubah, daftar} = t;
        // Not a link of a node drawn, so only a faint line.
        if (t.celahItem && daftar.chain.length > 6) {
            const setelah = t.diSlot.get(daftar.chain[6].number);
            if (setelah) t.hasil.jalanMasuk = keKanan(t, t.celahItem, setelah);
        }
        for (const item of t.kotak.values()) {
            const n = item.n;
            if (n.deleted) continue;
            for (const medan of ['next', 'prev']) {
                const keNomor = n[medan];
                const tujuan = keNomor === null ? null : (t.kotak.get(keNomor) ?? null);
                const tautan = {
                    dari: n.name, medan, ke: t.namaDari(keNomor), nomor: n.number, keNomor,
                    beda: medan === 'prev' && n.prevMismatch,
                    berubah: (berubah.kind === 'written') && berubah.node === n.number && berubah.field === medan,
                    dibaca: ((berubah.kind === 'read') && berubah.node === n.number && berubah.field === medan) ||
                        (berubah.read?.node === n.number && berubah.read.field === medan),
                };
                Object.assign(tautan, rute(t, item, medan, keNomor, tujuan));
                t.hasil.tautan.push(tautan);
            }
        }
    }

    // A link's path: `item` is its node's box, `tujuan` the target's box,
    // or null where the target is null or not drawn.
    function rute(t, item, medan, keNomor, tujuan) {
        if (tujuan === null && keNomor !== null && keNomor !== '?' && t.keCelah(item, medan)) tujuan = t.celahItem;
        if (tujuan === null) {
            // Null, or a node not drawn: an arrow to a mark of its own.
            const tanda = keNomor === null ? '/' : t.namaDari(keNomor);
            // (Short enough that a next's mark and the prev's mark of the
            // box after it never meet in the gap between them.)
            if (medan === 'next') {
                const a = {x: item.x + item.w, y: item.y + Y_NEXT};
                const b = {x: a.x + 18, y: a.y};
                return {...panah(a, b), ujungTeks: {x: b.x + 1, y: a.y + 7, teks: tanda, anchor: 'start'}};
            }
            const a = {x: item.x, y: item.y + Y_PREV};
            const b = {x: a.x - 18, y: a.y};
            return {...panah(a, b), ujungTeks: {x: b.x - 1, y: a.y + 7, teks: tanda, anchor: 'end'}};
        }
        if (medan === 'next' && (t.bersebelahan(item, tujuan) || t.melompatBaris(item, tujuan))) {
            return keKanan(t, item, tujuan);
        }
        if (medan === 'prev' && (t.bersebelahan(tujuan, item) || t.melompatBaris(tujuan, item))) {
            return keKiri(t, item, tujuan);
        }
        return keKotak(t, item, medan, tujuan);
    }

    // From `a` to `b` after it in the chain: next side by side, or from the
    // end of one row round to the start of the next. Going round, next
    // keeps outside and below prev, so that the two never cross; at the
    // start of a row they run down the drawing's left edge, left of the
    // labels of the pointers on its first box (KIRI makes room).
    function keKanan(t, a, b) {
        const mulai = {x: a.x + a.w, y: a.y + Y_NEXT};
        const sampai = {x: b.x, y: b.y + Y_NEXT};
        if (t.bersebelahan(a, b)) return panah(mulai, sampai);
        const yL = a.y + TINGGI + BAWAH + LAJUR * 0.7;
        return garis([mulai, {x: mulai.x + 36, y: mulai.y}, {x: mulai.x + 36, y: yL},
            {x: b.x - t.KIRI + 22, y: yL}, {x: b.x - t.KIRI + 22, y: sampai.y}, sampai]);
    }

    // From `b` back to `a` before it in the chain: prev, the other way.
    function keKiri(t, b, a) {
        const mulai = {x: b.x, y: b.y + Y_PREV};
        const sampai = {x: a.x + a.w, y: a.y + Y_PREV};
        if (t.bersebelahan(a, b)) return panah(mulai, sampai);
        const yL = a.y + TINGGI + BAWAH + LAJUR * 0.3;
        return garis([mulai, {x: b.x - t.KIRI + 10, y: mulai.y}, {x: b.x - t.KIRI + 10, y: yL},
            {x: sampai.x + 20, y: yL}, {x: sampai.x + 20, y: sampai.y}, sampai]);
    }

    // A curved arrow from a node's port to the nearest side of `ke`, a box
    // {x, y, w, h}.
    function keKotak(t, item, medan, ke) {
        const h = ke.h ?? TINGGI;
        const arah = medan === 'next' ? 1 : -1;
        const a = {x: medan === 'next' ? item.x + item.w : item.x, y: item.y + (medan === 'next' ? Y_NEXT : Y_PREV)};
        const c1 = {x: a.x + arah * 44, y: a.y};
        if (ke === item) {  // to itself: round over the top, or under the bottom
            const b = medan === 'next' ? {x: item.x + item.w / 2, y: item.y} : {x: item.x + item.w / 2, y: item.y + h};
            const c2 = {x: b.x, y: b.y + (medan === 'next' ? -48 : 48)};
            return panah(a, b, {x: a.x + arah * 44, y: a.y + (medan === 'next' ? -40 : 40)}, c2);
        }
        if (Math.abs(ke.y - item.y) < 1) {
            // Along the row: over the boxes for next, under them for prev.
            const atas = medan === 'next';
            const tx = ke.x + ke.w / 2 + (ke.x > item.x ? -ke.w / 4 : ke.w / 4);
            const b = {x: tx, y: atas ? ke.y : ke.y + h};
            const lengkung = 40 + Math.min(60, Math.abs(ke.x - item.x) / 8);
            const c2 = {x: tx, y: atas ? ke.y - lengkung : ke.y + h + lengkung};
            return panah(a, b, {x: a.x + arah * 40, y: atas ? a.y - lengkung : a.y + lengkung}, c2);
        }
        let b;
        let c2;
        const diRantai = ke.n && t.diSlot.get(ke.n.number) === ke;
        if (ke.y + h < item.y) {  // above: into its bottom
            const tx = Math.min(Math.max(a.x + arah * 24, ke.x + 10), ke.x + ke.w - 10);
            b = {x: tx, y: ke.y + h};
            c2 = {x: tx, y: ke.y + h + 40};
        } else if (ke.y > item.y + TINGGI && diRantai && medan === 'next') {
            // Down into the chain, as it will be linked: next into the left
            // of its box.
            b = {x: ke.x, y: ke.y + Y_NEXT};
            c2 = {x: b.x - 40, y: b.y};
        } else if (ke.y > item.y + TINGGI && diRantai) {
            // prev into the right of its top, clear of its own next.
            b = {x: ke.x + ke.w - 10, y: ke.y};
            c2 = {x: b.x, y: b.y - 40};
        } else if (ke.y > item.y + TINGGI) {  // below: into its top
            const tx = Math.min(Math.max(a.x + arah * 24, ke.x + 10), ke.x + ke.w - 10);
            b = {x: tx, y: ke.y};
            c2 = {x: tx, y: ke.y - 40};
        } else {  // beside: into its nearer side
            const keKanannya = ke.x > item.x;
            b = {x: keKanannya ? ke.x : ke.x + ke.w, y: ke.y + h / 2};
            c2 = {x: b.x + (keKanannya ? -40 : 40), y: b.y};
        }
        return panah(a, b, c1, c2);
    }

    // The pointers on the boxes, stacked above, each touching its box; then
    // each pointer marked where the step moved it.
    function tataPenunjukDiKotak(t) {
        const {berubah, hasil} = t;
        for (const [nomor, nama2] of t.tumpukan) {
            const item = t.kotak.get(nomor);
            const k = nama2.length;
            nama2.forEach((namaP, i) => {
                const p = t.penunjuk.find(([n]) => n === namaP)[1];
                const yLabel = item.y - 20 - (k - 1 - i) * BARIS_PENUNJUK;
                const xPanah = k === 1 ? item.x + item.w / 2
                    : item.x + item.w - 12 - i * (item.w - 24) / (k - 1);
                const xLabel = k === 1 ? item.x + item.w / 2 - 6 : item.x + 6;
                const jalur = garis([{x: xLabel + 4, y: yLabel - 6}, {x: xPanah, y: yLabel - 6},
                    {x: xPanah, y: item.y}]);
                hasil.penunjuk.push({
                    nama: namaP, ke: p.name, nilai: p.value,
                    label: {x: xLabel, y: yLabel, teks: namaP, anchor: 'end'},
                    ...jalur, berubah: false,
                });
            });
        }
        for (const p of hasil.penunjuk) {
            p.berubah = (berubah.kind === 'pointers' && berubah.pointers.includes(p.nama)) ||
                (berubah.kind === 'local' && berubah.name === p.nama);
        }
    }

    // The shapes with their size: every shape inside, with a margin, and
    // at least the room the stage takes (every slot's row, to its right
    // edge, the line of the pointers with no box, and the texts it may
    // show), down to `y`.
    function ukur(t, y) {
        const {hasil, pg, KIRI} = t;
        const ruangLebar = Math.max(Math.max(0, ...t.barisan.map((i) => i.x + i.w)) + TEPI,
            8 + pg.lepas.reduce((jumlah, [, w]) => jumlah + w, 0),
            pg.kosong ? KIRI + lebarTeks('Antrian kosong', HURUF) + 8 : 0);
        let maxX = 0;
        let maxY = y;
        const lihat = (tx, ty) => {
            maxX = Math.max(maxX, tx);
            maxY = Math.max(maxY, ty);
        };
        const teksDi = (teks, ukuran) => {
            const w = lebarTeks(teks.teks, ukuran);
            lihat(teks.anchor === 'end' ? teks.x : teks.x + w, teks.y + 6);
        };
        for (const k of [...hasil.kotak, ...(hasil.celah ? [hasil.celah] : [])]) lihat(k.x + k.w, k.y + k.h + BAWAH);
        for (const teks of hasil.teks) teksDi(teks, HURUF);
        for (const s of [...hasil.tautan, ...hasil.penunjuk, ...(hasil.jalanMasuk ? [hasil.jalanMasuk] : [])]) {
            for (const titik of s.titik) lihat(titik.x, titik.y);
            if (s.ujungTeks) teksDi(s.ujungTeks, HURUF);
            if (s.label) teksDi(s.label, HURUF_KECIL);
        }
        hasil.lebar = Math.ceil(Math.max(maxX + 8, ruangLebar));
        hasil.tinggi = Math.ceil(maxY + 8);
        hasil.baris = Math.max(t.baris.length, 1);
        return hasil;
    }

    // A smaller scale is taken for fewer rows of the chain while its values
    // stay at least this part of the largest scale's that fits.
    const BARIS_LEBIH_SEDIKIT = 0.7;

    // Whether the shapes of `daftar` fit in `lebarPx` by `tinggiPx` pixels
    // with values `huruf` pixels high; the shapes, with their scale.
    function tataPada(daftar, perubahan, lebarPx, tinggiPx, huruf, pg) {
        const skala = huruf / HURUF;
        const hasil = tata(daftar, perubahan, lebarPx / skala, pg);
        return {...hasil, skala, huruf, muat: hasil.lebar * skala <= lebarPx && hasil.tinggi * skala <= tinggiPx};
    }

    // The shapes of `daftar` at the largest scale (a value from 16 to 48
    // pixels high, or at most `opsi.hurufMaks`) at which they fit in
    // `lebarPx` by `tinggiPx` pixels, or at the smallest; `skala` is pixels
    // per unit. Without `opsi.hurufMaks`, the chain stays in one row, or in
    // fewer, while it fits at BARIS_LEBIH_SEDIKIT of that scale.
    // `opsi.panggung` is the stage, for tata.
    function tataPas(daftar, perubahan, lebarPx, tinggiPx, opsi = {}) {
        const pas = [];
        let terakhir = null;
        const mulai = Math.min(HURUF_MAKS, opsi.hurufMaks ?? HURUF_MAKS);
        for (let huruf = mulai; huruf >= HURUF_MIN; huruf -= 2) {
            if (pas.length > 0 && huruf < pas[0].huruf * BARIS_LEBIH_SEDIKIT) break;
            terakhir = tataPada(daftar, perubahan, lebarPx, tinggiPx, huruf, opsi.panggung);
            if (!terakhir.muat) continue;
            if (opsi.hurufMaks !== undefined) return terakhir;
            pas.push(terakhir);
            if (terakhir.baris === 1) break;
        }
        if (pas.length === 0) return terakhir;
        return pas.reduce((a, b) => (b.baris < a.baris ? b : a));
    }

    return {tata, tataPas, tataPada, panggung, lebarTeks, HURUF, HURUF_KECIL, HURUF_MIN};
})();

if (typeof module !== 'undefined') module.exports = tataLetak;
