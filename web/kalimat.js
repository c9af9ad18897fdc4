// Each step of a trace in one plain sentence, for a reader who does not
// know the trace's notation yet: "prev node baru [22] kini menunjuk [12],
// node terakhir." And the list at a step in words, for a screen reader:
// each node, in order from HEAD, with the pointers on it, then those that
// HEAD does not reach, each said for what it is. From the step as the
// module sends it (its text, its change and the list after it), with no
// browser in sight; tests/kalimat.test.mjs tests it under node.
'use strict';

const Kalimat = (() => {
    // What the trace's steps up to `i` tell of the operation: the nodes it
    // made so far.
    function dibuatSampai(jejak, i) {
        const baru = new Set();
        for (let j = 0; j <= i && j < jejak.steps.length; ++j) {
            const c = jejak.steps[j].change;
            if (c?.kind === 'made' && !jejak.steps[j].text.startsWith('node lokal')) baru.add(c.node);
        }
        return baru;
    }

    // Names and roles of the nodes of `daftar` (the list after a step).
    function penamaan(daftar, baru) {
        const semua = [...daftar.chain, ...daftar.others];
        const nama = new Map(semua.map((n) => [n.number, n.name]));
        for (const [nomor, n] of Object.entries(daftar.undrawn ?? {})) nama.set(Number(nomor), n);
        const pertama = daftar.chain[0]?.number;
        const terakhir = daftar.chainLeftOut === 0 && daftar.chain.length > 1 ? daftar.chain.at(-1).number : undefined;
        const namaDari = (nomor) => nomor === null ? '/' : nomor === '?' ? '?' : (nama.get(nomor) ?? `#${nomor}`);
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

    // Where each pointer of `daftar` points: name -> number or null.
    function penunjukDari(daftar) {
        const p = new Map([['HEAD', daftar.head], ['TAIL', daftar.tail], ['temp', daftar.temp],
            ...(daftar.locals ?? []).map((l) => [l.name, l.to])]);
        return new Map([...p].map(([nama, ke]) => [nama, ke === null ? null : ke.number]));
    }

    // The sentence of step `i` of `jejak`.
    function langkah(jejak, i) {
        const step = jejak.steps[i];
        const c = step.change ?? {};
        const daftar = step.list;
        const {sebut, tujuan, node} = penamaan(daftar, dibuatSampai(jejak, i));
        const teks = step.text;
        const sesudahHapus = teks.endsWith('(node sudah dihapus)') ? ', padahal node itu sudah dihapus' : '';
        let m;
        switch (c.kind) {
            case 'made': {
                if (teks.startsWith('node lokal')) return `Node lokal ${sebut(c.node)} dibuat di stack, bukan dengan new.`;
                const n = node(c.node);
                const tautan = (ke) => ke === null ? 'null (/)' : ke === '?' ? 'belum diisi' : tujuan(ke);
                const isi = n && n.next === n.prev ? `next dan prev-nya ${tautan(n.next)}`
                    : n ? `next-nya ${tautan(n.next)}, prev-nya ${tautan(n.prev)}` : '';
                return `${awalBesar(sebut(c.node))} dibuat dengan new, berisi ${n?.value ?? '?'}${isi ? '; ' + isi : ''}.`;
            }
            case 'deleted': {
                if (teks.startsWith('node lokal')) return `Node lokal ${sebut(c.node)} hilang: fungsinya selesai.`;
                const masih = [...penunjukDari(daftar)].filter(([, ke]) => ke === c.node).map(([nama]) => nama);
                return `${awalBesar(sebut(c.node))} dihapus dengan delete${sesudahHapus}` +
                    (masih.length > 0 ? `; ${daftarKata(masih)} masih menunjuknya.` : '.');
            }
            case 'written': {
                if (/lewat pointer null/.test(teks)) return `${c.field} ditulis lewat pointer null, yang tidak menunjuk node mana pun.`;
                const n = node(c.node);
                const ke = n ? n[c.field] : undefined;
                if (ke === undefined) return `${c.field} ${sebut(c.node)} ditulis${sesudahHapus}.`;
                return ke === null
                    ? `${c.field} ${sebut(c.node)} kini null (/): tidak menunjuk node mana pun${sesudahHapus}.`
                    : `${c.field} ${sebut(c.node)} kini menunjuk ${tujuan(ke)}${sesudahHapus}.`;
            }
            case 'read': {
                if (/lewat pointer null/.test(teks)) return `${c.field} dibaca lewat pointer null, yang tidak menunjuk node mana pun.`;
                if (/belum diisi/.test(teks)) return `${c.field} ${sebut(c.node)} dibaca, padahal belum pernah diisi.`;
                const n = node(c.node);
                const ke = n ? n[c.field] : undefined;
                if (ke === null) {
                    return `${c.field} ${sebut(c.node)} dibaca: null (/), tidak ada node ` +
                        `${c.field === 'next' ? 'sesudahnya' : 'sebelumnya'}${sesudahHapus}.`;
                }
                return `${c.field} ${sebut(c.node)} dibaca: menunjuk ${ke === undefined ? '?' : tujuan(ke)}${sesudahHapus}.`;
            }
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
                if ((m = /^(\S+)\.data = (-?\d+)/.exec(teks)) && !baruDibuat(jejak, i, c.node)) {
                    return `Data ${m[1]} diubah menjadi ${m[2]}${sesudahHapus}.`;
                }
                return `Data ${sebut(c.node)} diisi ${node(c.node)?.value ?? '?'}${sesudahHapus}.`;
            case 'compare':
                if ((m = /^(\S+)\.data == (-?\d+) \? (ya|tidak)/.exec(teks))) {
                    const n = node(c.node);
                    return `Data ${sebut(c.node)}${n ? ` (${n.value})` : ''} dibandingkan dengan ${m[2]}: ` +
                        `${m[3] === 'ya' ? 'sama' : 'tidak sama'}${sesudahHapus}.`;
                }
                break;
            case 'number':
                if ((m = /^(\S+) = (.*)$/.exec(teks))) return `${m[1]} kini bernilai ${m[2]}.`;
                break;
            default:
                break;
        }
        return teks;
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
