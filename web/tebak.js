// Tebak: the question a learner answers before a step is shown, from the
// step as the module sends it (its change and the list after it). Asked of
// the steps that decide something: a link written, a pointer set, a value
// compared, a node made or deleted; a read or a count is shown unasked.
// Its choices are written as the trace writes the step, the right one
// among up to three others, in an order fixed by the step (so that the
// same step asks the same way each time). With no browser in sight;
// tests/tebak.test.mjs tests it under node.
'use strict';

const Tebak = (() => {
    const PILIHAN_MAKS = 4;

    // A node's name in `daftar` ("[12]", or "/" for null).
    function namaDi(daftar, nomor) {
        if (nomor === null) return '/';
        const semua = [...daftar.chain, ...daftar.others];
        return semua.find((n) => n.number === nomor)?.name ?? daftar.undrawn?.[nomor] ?? `#${nomor}`;
    }

    // The nodes of `daftar` a link or a pointer may point at, in the
    // chain's order, and null.
    const tujuanDi = (daftar) => [...daftar.chain, ...daftar.others].map((n) => n.number).concat([null]);

    // Where each pointer of `daftar` points, by name, as a node's number.
    function penunjukDi(daftar) {
        const ke = (p) => p === null ? null : p.number;
        return new Map([['HEAD', ke(daftar.head)], ['TAIL', ke(daftar.tail)], ['temp', ke(daftar.temp)],
            ...(daftar.locals ?? []).map((l) => [l.name, ke(l.to)])]);
    }

    // The items of several lists taken in turn: the first of each, then
    // the second of each, ...
    function selang(...daftar) {
        const hasil = [];
        for (let n = 0; daftar.some((d) => n < d.length); ++n) {
            for (const d of daftar) if (n < d.length) hasil.push(d[n]);
        }
        return hasil;
    }

    // The right choice among the others, with no two alike, at a place fixed
    // by the step's number.
    function susun(benar, lain, nomor) {
        const pilihan = [...new Set(lain)].filter((p) => p !== benar).slice(0, PILIHAN_MAKS - 1);
        const di = nomor % (pilihan.length + 1);
        pilihan.splice(di, 0, benar);
        return {pilihan, benar: di};
    }

    // The question before step `i` of `jejak`: {tanya, pilihan, benar}, the
    // right choice `pilihan[benar]`; or null for a step shown unasked.
    function soal(jejak, i) {
        const step = jejak.steps[i];
        const c = step?.change;
        if (!c) return null;
        const daftar = step.list;
        const nama = (nomor) => namaDi(daftar, nomor);
        const tujuan = tujuanDi(daftar);
        let m;
        switch (c.kind) {
            case 'written': {
                const node = [...daftar.chain, ...daftar.others].find((n) => n.number === c.node);
                if (!node || /lewat pointer null/.test(step.text)) return null;
                const ke = node[c.field];
                const lainnya = c.field === 'next' ? 'prev' : 'next';
                const tulis = (nomor, medan, t) => `${nama(nomor)}.${medan} = ${nama(t)}`;
                const lain = selang([tulis(c.node, lainnya, ke)],
                    tujuan.filter((t) => t !== ke && t !== c.node).map((t) => tulis(c.node, c.field, t)),
                    tujuan.filter((n) => n !== null && n !== c.node && n !== ke).map((n) => tulis(n, c.field, ke)));
                return {tanya: 'Tautan mana yang ditulis, dan ke mana ia menunjuk?',
                    ...susun(tulis(c.node, c.field, ke), lain, step.number)};
            }
            case 'pointers':
            case 'local': {
                const ke = penunjukDi(daftar);
                const nama1 = c.kind === 'pointers' ? c.pointers : [c.name];
                const tulis = (p, t) => `${p} = ${nama(t)}`;
                const benar = nama1.map((p) => tulis(p, ke.get(p) ?? null)).join(', ');
                const p0 = nama1[0];
                const t0 = ke.get(p0) ?? null;
                const lain = selang(tujuan.filter((t) => t !== t0).map((t) => tulis(p0, t)),
                    [...ke.keys()].filter((p) => !nama1.includes(p) && ke.get(p) !== t0).map((p) => tulis(p, t0)));
                return {tanya: 'Penunjuk mana yang dipindah, dan ke node mana?', ...susun(benar, lain, step.number)};
            }
            case 'compare':
                if (!(m = /^(.*\?) (ya|tidak)/.exec(step.text))) return null;
                return {tanya: `${m[1]} Ya atau tidak?`, pilihan: ['ya', 'tidak'], benar: m[2] === 'ya' ? 0 : 1};
            case 'made': {
                if (step.text.startsWith('node lokal')) return null;
                const baru = (n) => `node baru ${n}`;
                const lain = [...daftar.chain, ...daftar.others].filter((n) => n.number !== c.node)
                    .map((n) => baru(`[${n.value}]`));
                return {tanya: 'Node baru mana yang dibuat?', ...susun(baru(nama(c.node)), lain, step.number)};
            }
            case 'deleted': {
                if (step.text.startsWith('node lokal')) return null;
                const hapus = (nomor) => `hapus node ${nama(nomor)}`;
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
