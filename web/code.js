// Where in the list's source each step of a trace was taken. The module's
// recorder knows, at each step, which block of the list's code runs and how
// many of its calls were made (src/trace/walk.cpp); the table of blocks
// that the build read from the module (web/blok.js) turns that into the
// place of the call, its byte offset in the module (tempatBlok), and the
// line table of the build (sumber.mjs) turns a place into a line. A change of HEAD, TAIL or temp is seen only at the next step, so
// its place is the pair of steps around it, and it is given as the lines
// between which it happened, never as one line that it may not be on.
'use strict';

const Kode = (() => {
    // The sequence of `tabel` whose code holds `tempat`, or null.
    function urutanDari(tempat, tabel) {
        for (const urutan of tabel) {
            if (tempat >= urutan[0] && tempat < urutan[1]) return urutan;
        }
        return null;
    }

    // The line of the list's file at the module offset `tempat`, or 0 if
    // the code there is not the list's own.
    function baris(tempat, tabel) {
        const urutan = urutanDari(tempat, tabel);
        if (!urutan) return 0;
        let hasil = 0;
        for (let i = 2; i < urutan.length && urutan[i] <= tempat; i += 2) hasil = urutan[i + 1];
        return hasil;
    }

    // The place of call `panggilan` (0: the block's start) of the block whose
    // guard is at `penjaga`, from `blok`, the build's table of blocks, or 0.
    const petaBlok = new WeakMap();
    function tempatBlok(penjaga, panggilan, blok) {
        let peta = petaBlok.get(blok);
        if (!peta) {
            peta = new Map(blok.map((b) => [b[0], b]));
            petaBlok.set(blok, peta);
        }
        const b = peta.get(penjaga >>> 0);
        return b && 1 + panggilan < b.length ? b[1 + panggilan] : 0;
    }

    // A step's lines as the module sends them ({at, after, before}, each a
    // line or null) as the page marks them: {dari, sampai, tepat}. A step
    // taken on one line is `tepat`, dari and sampai both that line. A change
    // of the pointers is not: dari and sampai are the lines of the steps
    // before and after it, 0 where there is none, and even when they are the
    // same line the change may lie on another (a loop's body between two of
    // its tests). All 0 when nothing is known.
    function letak(lines) {
        if (lines?.at) return {dari: lines.at, sampai: lines.at, tepat: true};
        return {dari: lines?.after ?? 0, sampai: lines?.before ?? 0, tepat: false};
    }

    // The value of a trace line's data-line: "40" for a step on one line,
    // "24-30" between two, "24-" after one and "-30" before one, "" unknown.
    function dataBaris({dari, sampai, tepat}) {
        if (tepat) return String(dari);
        if (!dari && !sampai) return '';
        return `${dari || ''}-${sampai || ''}`;
    }

    // What a trace line says of it: "baris 40", "antara baris 24 dan 30",
    // "setelah baris 24", "sebelum baris 30", or "".
    function teksBaris({dari, sampai, tepat}) {
        if (tepat) return `baris ${dari}`;
        if (dari && sampai) return `antara baris ${dari} dan ${sampai}`;
        if (dari) return `setelah baris ${dari}`;
        if (sampai) return `sebelum baris ${sampai}`;
        return '';
    }

    // A fault or a stop as the module sends it ({text, line, callLine}),
    // said as the console says it: its words, then after three spaces its
    // line, and inside a recursion the line of the call it repeats.
    function sebutGalat({text, line, callLine}) {
        if (callLine) return `${text}   (baris ${line ?? 0}, rekursi dari baris ${callLine})`;
        return line ? `${text}   (baris ${line})` : text;
    }

    // A step of those a stop took last ({text, lines}), as the console
    // lists it.
    function sebutLangkah({text, lines}) {
        const tempat = teksBaris(letak(lines));
        return tempat ? `${text}   (${tempat})` : text;
    }

    return {baris, tempatBlok, letak, dataBaris, teksBaris, sebutGalat, sebutLangkah};
})();

if (typeof module !== 'undefined') module.exports = Kode;
