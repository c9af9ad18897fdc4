// Where in the list's source each step of a trace was taken. The module's
// recorder asks, at each step, for the place of the list's code that is
// running (tempat): the innermost frame of the JavaScript stack that lies in
// a function of the list's file, named by its byte offset in the module.
// The line table of the page's build (sumber.mjs) turns a place into a
// line. A change of HEAD, TAIL or temp is seen only at the next step, so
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

    // The places of the frames of `tumpukan` (an Error's stack) in the
    // list's own code, innermost first.
    function* tempatDiList(tumpukan, tabel) {
        for (const cocok of String(tumpukan).matchAll(/wasm-function\[\d+\]:0x([0-9a-f]+)/g)) {
            const offset = parseInt(cocok[1], 16);
            if (baris(offset, tabel) > 0) yield offset;
        }
    }

    // The place of the innermost frame of `tumpukan` in the list's own
    // code, or 0.
    function tempat(tumpukan, tabel) {
        for (const offset of tempatDiList(tumpukan, tabel)) return offset;
        return 0;
    }

    // The stack here, as Error's stack gives it, deep enough to hold three
    // frames of the list's code below the recorder's own (V8 keeps 10 by
    // default).
    function tumpukanDalam() {
        const batas = Error.stackTraceLimit;
        Error.stackTraceLimit = 64;
        const tumpukan = new Error().stack;
        Error.stackTraceLimit = batas;
        return tumpukan;
    }

    // The place of the call that a recursion repeats, or 0: of the frames of
    // `tumpukan` in the list's own code, innermost first, the second, if the
    // third is on its line too.
    function rekursi(tumpukan, tabel) {
        const tempatList = [];
        for (const offset of tempatDiList(tumpukan, tabel)) {
            tempatList.push(offset);
            if (tempatList.length === 3) break;
        }
        const [, kedua, ketiga] = tempatList;
        return ketiga && baris(kedua, tabel) === baris(ketiga, tabel) ? kedua : 0;
    }

    // The lines of a step's place ({at, after, before}, from the module):
    // {dari, sampai, tepat}. A step taken on one line is `tepat`, dari and
    // sampai both that line. A change of the pointers is not: dari and
    // sampai are the lines of the steps before and after it, 0 where there
    // is none, and even when they are the same line the change may lie on
    // another (a loop's body between two of its tests). All 0 when nothing
    // is known.
    function letak(place, tabel) {
        if (!place) return {dari: 0, sampai: 0, tepat: false};
        if (place.at) {
            const n = baris(place.at, tabel);
            return {dari: n, sampai: n, tepat: n > 0};
        }
        return {
            dari: place.after ? baris(place.after, tabel) : 0,
            sampai: place.before ? baris(place.before, tabel) : 0,
            tepat: false,
        };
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

    return {baris, tempat, tumpukanDalam, rekursi, letak, dataBaris, teksBaris};
})();

if (typeof module !== 'undefined') module.exports = Kode;
