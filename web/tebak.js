// Tebak: the question a learner answers before a step is shown, from the
// step as the module sends it (what it did, each fact a field of its
// change, and the list after it, never its words). Asked of
// the steps that decide something: a link written, a pointer set, a value
// compared, a node made or deleted; a read or a count is shown unasked.
// Its choices are written as the trace writes the step, the right one
// among up to three others, in an order fixed by the step (so that the
// same step asks the same way each time). With no browser in sight;
// tests/tebak.test.mjs tests it under node.
'use strict';

const Tebak = (() => {
    const N = typeof Nama !== 'undefined' ? Nama : require('./nama.js');
    const PILIHAN_MAKS = 4;

    // The nodes of `daftar` a link or a pointer may point at, in the
    // chain's order, and null.
    const tujuanDi = (daftar) => [...daftar.chain, ...daftar.others].map((n) => n.number).concat([null]);

    // The items of several lists taken in turn: the first of each, then
    // the second of each, ...
    function selang(...daftar) {
        const hasil = [];
        for (let n = 0; daftar.some((d) => n < d.length); ++n) {
            for (const d of daftar) if (n < d.length) hasil.push(d[n]);
        }
        return hasil;
    }

    // The right choice among the others ({teks, ujung}: its words, and the
    // node it ends at, which a click on that node chooses), with no two
    // alike, at a place fixed by the step's number.
    function susun(benar, lain, nomor) {
        const dilihat = new Set([benar.teks]);
        const pilihan = lain.filter((p) => !dilihat.has(p.teks) && dilihat.add(p.teks)).slice(0, PILIHAN_MAKS - 1);
        const di = nomor % (pilihan.length + 1);
        pilihan.splice(di, 0, benar);
        return {pilihan: pilihan.map((p) => p.teks), ujung: pilihan.map((p) => p.ujung), benar: di};
    }

    // The question before step `i` of `jejak`: {tanya, pilihan, benar,
    // ujung}, the right choice `pilihan[benar]`, and `ujung[n]` the node
    // choice n ends at (its number, or null); or null for a step shown
    // unasked.
    function soal(jejak, i) {
        const step = jejak.steps[i];
        const c = step?.change;
        if (!c) return null;
        const daftar = step.list;
        const nama = N.penamaNode(daftar);
        const tujuan = tujuanDi(daftar);
        switch (c.kind) {
            case 'written': {
                const node = [...daftar.chain, ...daftar.others].find((n) => n.number === c.node);
                if (!node || c.viaNull) return null;
                const ke = node[c.field];
                const lainnya = c.field === 'next' ? 'prev' : 'next';
                const tulis = (nomor, medan, t) => ({teks: `${nama(nomor)}.${medan} = ${nama(t)}`, ujung: t});
                const lain = selang([tulis(c.node, lainnya, ke)],
                    tujuan.filter((t) => t !== ke && t !== c.node).map((t) => tulis(c.node, c.field, t)),
                    tujuan.filter((n) => n !== null && n !== c.node && n !== ke).map((n) => tulis(n, c.field, ke)));
                return {tanya: 'Tautan mana yang ditulis, dan ke mana ia menunjuk?',
                    ...susun(tulis(c.node, c.field, ke), lain, step.number)};
            }
            case 'pointers':
            case 'local': {
                const ke = N.tujuanPenunjuk(daftar);
                const nama1 = c.kind === 'pointers' ? c.pointers : [c.name];
                const tulis = (p, t) => ({teks: `${p} = ${nama(t)}`, ujung: t});
                const benar = {teks: nama1.map((p) => tulis(p, ke.get(p) ?? null).teks).join(', '),
                    ujung: ke.get(nama1.at(-1)) ?? null};
                const p0 = nama1[0];
                const t0 = ke.get(p0) ?? null;
                const lain = selang(tujuan.filter((t) => t !== t0).map((t) => tulis(p0, t)),
                    [...ke.keys()].filter((p) => !nama1.includes(p) && ke.get(p) !== t0).map((p) => tulis(p, t0)));
                return {tanya: 'Penunjuk mana yang dipindah, dan ke node mana?', ...susun(benar, lain, step.number)};
            }
            case 'compare':
                return {tanya: `${c.nodeName}.data == ${c.compared} ? Ya atau tidak?`, pilihan: ['ya', 'tidak'],
                    ujung: [null, null], benar: c.equal ? 0 : 1};
            case 'made': {
                if (c.stack) return null;
                // No choice ends at a node drawn: the node made is not drawn
                // yet, and a click on another would choose wrong.
                const baru = (n) => ({teks: `node baru ${n}`, ujung: null});
                const lain = [...daftar.chain, ...daftar.others].filter((n) => n.number !== c.node)
                    .map((n) => baru(`[${n.value}]`));
                return {tanya: 'Node baru mana yang dibuat?', ...susun(baru(nama(c.node)), lain, step.number)};
            }
            case 'deleted': {
                if (c.stack) return null;
                const hapus = (nomor) => ({teks: `hapus node ${nama(nomor)}`, ujung: nomor});
                const lain = tujuan.filter((n) => n !== null && n !== c.node).map(hapus);
                return {tanya: 'Node mana yang dihapus?', ...susun(hapus(c.node), lain, step.number)};
            }
            default:
                return null;
        }
    }

    // "7 dari 9 benar": the score of the answers given, a map of step to
    // whether it was right.
    function skor(jawaban) {
        const benar = [...jawaban.values()].filter(Boolean).length;
        return `${benar} dari ${jawaban.size} benar`;
    }

    return {soal, skor};
})();

if (typeof module !== 'undefined') module.exports = Tebak;
