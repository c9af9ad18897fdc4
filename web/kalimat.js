// Each step of a trace in one plain sentence, for a reader who does not
// know the trace's notation yet: "prev node baru [22] kini menunjuk [12],
// node terakhir." And the list at a step in words, for a screen reader:
// each node, in order from HEAD, with the pointers on it, then those that
// HEAD does not reach, each said for what it is. From the step as the
// module sends it (what it did, each fact a field of its change, and the
// list after it), never from its words in the trace's notation, with no
// browser in sight; tests/kalimat.test.mjs tests it under node.
'use strict';

const Kalimat = (() => {
    const N = typeof Nama !== 'undefined' ? Nama : require('./nama.js');

    // What the trace's steps up to `i` tell of the operation: the nodes it
    // made so far.
    function dibuatSampai(jejak, i) {
        const baru = new Set();
        for (let j = 0; j <= i && j < jejak.steps.length; ++j) {
            const c = jejak.steps[j].change;
            if (c?.kind === 'made' && !c.stack) baru.add(c.node);
        }
        return baru;
    }

    // Names and roles of the nodes of `daftar` (the list after a step), and
    // of the node that the step `perubahan` names, if the list has it not.
    function penamaan(daftar, baru, perubahan = {}) {
        const semua = [...daftar.chain, ...daftar.others];
        const pertama = daftar.chain[0]?.number;
        const terakhir = daftar.chainLeftOut === 0 && daftar.chain.length > 1 ? daftar.chain.at(-1).number : undefined;
        const namaDari = N.penamaNode(daftar, perubahan.nodeName ? new Map([[perubahan.node, perubahan.nodeName]]) : undefined);
        // "node baru [22]", or "[7]".
        const sebut = (nomor) => (baru.has(nomor) ? 'node baru ' : '') + namaDari(nomor);
        // The node a link or a pointer points at, with its role: "[12],
        // node terakhir"; null is "null (/)".
        const tujuan = (nomor) => {
            if (nomor === null) return 'null (/)';
            if (nomor === '?') return 'sesuatu yang bukan node';
            if (baru.has(nomor)) return sebut(nomor);
            if (nomor === pertama) return `${namaDari(nomor)}, node pertama`;
            if (nomor === terakhir) return `${namaDari(nomor)}, node terakhir`;
            return namaDari(nomor);
        };
        const node = (nomor) => semua.find((n) => n.number === nomor);
        return {namaDari, sebut, tujuan, node};
    }

    // "a, b dan c".
    const daftarKata = (kata) => kata.length <= 1 ? kata.join('') : `${kata.slice(0, -1).join(', ')} dan ${kata.at(-1)}`;

    // "Node baru [22]": a sentence that starts with a word, not with a name
    // from the code, starts with a capital.
    const awalBesar = (teks) => teks.charAt(0).toUpperCase() + teks.slice(1);

    const penunjukDari = N.tujuanPenunjuk;

    // The sentence of step `i` of `jejak`.
    function langkah(jejak, i) {
        const step = jejak.steps[i];
        const c = step.change ?? {};
        const daftar = step.list;
        const {sebut, tujuan, namaDari, node} = penamaan(daftar, dibuatSampai(jejak, i), c);
        const sesudahHapus = c.onDeleted ? ', padahal node itu sudah dihapus' : '';
        switch (c.kind) {
            case 'made': {
                if (c.stack) return `Node lokal ${sebut(c.node)} dibuat di stack, bukan dengan new.`;
                const n = node(c.node);
                const tautan = (ke) => ke === null ? 'null (/)' : ke === '?' ? 'belum diisi' : tujuan(ke);
                const isi = n && n.next === n.prev ? `next dan prev-nya ${tautan(n.next)}`
                    : n ? `next-nya ${tautan(n.next)}, prev-nya ${tautan(n.prev)}` : '';
                return `${awalBesar(sebut(c.node))} dibuat dengan new, berisi ${n?.value ?? '?'}${isi ? '; ' + isi : ''}.`;
            }
            case 'deleted': {
                if (c.stack) return `Node lokal ${sebut(c.node)} hilang: fungsinya selesai.`;
                const masih = [...penunjukDari(daftar)].filter(([, ke]) => ke === c.node).map(([nama]) => nama);
                return `${awalBesar(sebut(c.node))} dihapus dengan delete${sesudahHapus}` +
                    (masih.length > 0 ? `; ${daftarKata(masih)} masih menunjuknya.` : '.');
            }
            case 'written':
                if (c.viaNull) return `${c.field} ditulis lewat pointer null, yang tidak menunjuk node mana pun.`;
                return c.target === null
                    ? `${c.field} ${sebut(c.node)} kini null (/): tidak menunjuk node mana pun${sesudahHapus}.`
                    : `${c.field} ${sebut(c.node)} kini menunjuk ${tujuan(c.target)}${sesudahHapus}.`;
            case 'read':
                if (c.viaNull) return `${c.field} dibaca lewat pointer null, yang tidak menunjuk node mana pun.`;
                if (c.unwritten) return `${c.field} ${sebut(c.node)} dibaca, padahal belum pernah diisi.`;
                if (c.target === null) {
                    return `${c.field} ${sebut(c.node)} dibaca: null (/), tidak ada node ` +
                        `${c.field === 'next' ? 'sesudahnya' : 'sebelumnya'}${sesudahHapus}.`;
                }
                return `${c.field} ${sebut(c.node)} dibaca: menunjuk ${tujuan(c.target)}${sesudahHapus}.`;
            case 'pointers':
            case 'local': {
                const ke = penunjukDari(daftar);
                const nama = c.kind === 'pointers' ? c.pointers : [c.name];
                const bagian = nama.map((p) => {
                    const t = ke.get(p);
                    return t === null || t === undefined ? `${p} kini null (/)` : `${p} kini menunjuk ${tujuan(t)}`;
                });
                const dibaca = c.read ? `, yang dibaca dari ${c.read.field} ${sebut(c.read.node)}` : '';
                return `${daftarKata(bagian)}${dibaca}.`;
            }
            case 'value':
                if (!baruDibuat(jejak, i, c.node)) {
                    return `Data ${c.changesData ? c.nameBefore : namaDari(c.node)} diubah menjadi ${c.value}${sesudahHapus}.`;
                }
                return `Data ${sebut(c.node)} diisi ${c.value}${sesudahHapus}.`;
            case 'compare':
                return `Data ${sebut(c.node)} (${c.value}) dibandingkan dengan ${c.compared}: ` +
                    `${c.equal ? 'sama' : 'tidak sama'}${sesudahHapus}.`;
            case 'number':
                return `${c.name} kini bernilai ${c.value}.`;
            default:
                return '';
        }
    }

    // Whether node `nomor` was made by the operation, before step `i`.
    const baruDibuat = (jejak, i, nomor) => dibuatSampai(jejak, i).has(nomor);

    // The list after step `i` of `jejak` (or, with no trace, `daftar`) in
    // words: "Dari HEAD: [7] (HEAD), [40], [12] (TAIL). Di luar rantai:
    // node baru [22] (temp), belum tertaut."
    function daftar(d, jejak = null, i = 0) {
        const baru = jejak ? dibuatSampai(jejak, i) : new Set();
        const {sebut, namaDari} = penamaan(d, baru);
        const ke = penunjukDari(d);
        const padaNode = (nomor) => {
            const p = [...ke].filter(([, t]) => t === nomor).map(([nama]) => nama);
            return p.length > 0 ? ` (${p.join(', ')})` : '';
        };
        let teks;
        if (d.chain.length === 0) {
            teks = 'Antrian kosong.';
        } else {
            const nilai = d.chain.map((n) => sebut(n.number) + padaNode(n.number) + (n.deleted ? ', sudah dihapus' : ''));
            if (d.chainLeftOut > 0) nilai.splice(6, 0, `… ${d.chainLeftOut} node lagi …`);
            teks = `Dari HEAD: ${nilai.join('; ')}.`;
        }
        const kosong = [...ke].filter(([, t]) => t === null).map(([nama]) => nama);
        if (kosong.length > 0) teks += ` ${daftarKata(kosong)} null.`;
        // Each node that HEAD does not reach, for what it is at this step.
        const lain = d.others.map((n) => {
            let apa;
            if (n.deleted) apa = 'sudah dihapus, masih ditunjuk';
            else if (n.lost) apa = 'hilang: tak terjangkau lagi dari HEAD';
            else if (baru.has(n.number)) apa = 'belum tertaut ke Antrian';
            else apa = 'tidak terjangkau dari HEAD pada tahap ini';
            return `${sebut(n.number)}${padaNode(n.number)}, ${apa}`;
        });
        if (lain.length > 0) teks += ` Di luar rantai dari HEAD: ${lain.join('; ')}.`;
        if (d.othersLeftOut > 0) teks += ` Dan ${d.othersLeftOut} node lagi.`;
        if (d.circle) teks += ` Lingkaran: next dari ${namaDari(d.circle.from)} kembali ke ${namaDari(d.circle.to)}.`;
        return teks;
    }

    return {langkah, daftar};
})();

if (typeof module !== 'undefined') module.exports = Kalimat;
