// The lines of the code (web/code.js) under node: from a stack and a line
// table, as the page's build makes it, to the place of the list's code and
// the lines a step is shown on.
//
//   node --test code.test.mjs

import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

const Kode = createRequire(import.meta.url)('../code.js');

// Two functions of the list's file: one from 0x100 to 0x140 (lines 23, 24,
// then code inlined from a header, then 36), one from 0x200 to 0x220.
const tabel = [
    [0x100, 0x140, 0x100, 23, 0x108, 24, 0x120, 0, 0x128, 36],
    [0x200, 0x220, 0x200, 58, 0x210, 62],
];

test('gives the line of the last row at or before an offset, within its function only', () => {
    for (const [offset, line] of [[0x100, 23], [0x107, 23], [0x108, 24], [0x11f, 24], [0x124, 0],
        [0x13f, 36], [0x140, 0], [0xff, 0], [0x1f0, 0], [0x215, 62], [0x220, 0]]) {
        assert.equal(Kode.baris(offset, tabel), line, `0x${offset.toString(16)}`);
    }
});

test('finds the innermost frame of the list\'s own code on a stack, with or without names', () => {
    const chromium = [
        'Error',
        '    at _tempatKode (file:///antrian.html:2012:47)',
        '    at wasm://wasm/0012abcd:wasm-function[41]:0x5a0e',
        '    at Link::operator=(Node*) (wasm://wasm/0012abcd:wasm-function[7]:0x124)',
        '    at insertKANAN (wasm://wasm/0012abcd:wasm-function[3]:0x12a)',
        '    at clear (wasm://wasm/0012abcd:wasm-function[4]:0x212)',
    ].join('\n');
    assert.equal(Kode.tempat(chromium, tabel), 0x12a);
    const withoutNames = '_tempatKode@file:///antrian.html:2012:47\n' +
        '@file:///antrian.html line 2 > WebAssembly.instantiate:wasm-function[3]:0x10a\n';
    assert.equal(Kode.tempat(withoutNames, tabel), 0x10a);
    assert.equal(Kode.tempat('Error\n    at wasm://wasm/1:wasm-function[9]:0x9000', tabel), 0);
});

test('finds the call a recursion repeats: the second frame of the list\'s code, if the third is on its line', () => {
    const stack = (...frames) => ['Error', '    at _rekursiKode (file:///antrian.html:2020:9)',
        '    at wasm://wasm/0012abcd:wasm-function[41]:0x5a0e',
        ...frames.map((offset) => `    at wasm://wasm/0012abcd:wasm-function[5]:0x${offset.toString(16)}`)].join('\n');
    // Stopped at line 62 inside a recursion through line 58, called from 36.
    assert.equal(Kode.rekursi(stack(0x212, 0x204, 0x206, 0x12a), tabel), 0x204);
    for (const frames of [
        [0x212, 0x204, 0x212],  // the second and third on different lines
        [0x212, 0x204],  // only two frames of the list's code
        [0x212, 0x5a0e, 0x204, 0x9000],  // the others not the list's
    ]) {
        assert.equal(Kode.rekursi(stack(...frames), tabel), 0, frames.map((f) => f.toString(16)).join(' '));
    }
});

test('gives a step on one line that line, and a change of the pointers the lines around it', () => {
    const cases = [
        [{at: 0x10a, after: null, before: null}, [24, 24, true], '24', 'baris 24'],
        [{at: null, after: 0x10a, before: 0x12a}, [24, 36, false], '24-36', 'antara baris 24 dan 36'],
        // Between two steps on one line: perhaps on another line between them.
        [{at: null, after: 0x12a, before: 0x12c}, [36, 36, false], '36-36', 'antara baris 36 dan 36'],
        [{at: null, after: 0x212, before: null}, [62, 0, false], '62-', 'setelah baris 62'],
        [{at: null, after: null, before: 0x100}, [0, 23, false], '-23', 'sebelum baris 23'],
        [{at: null, after: null, before: null}, [0, 0, false], '', ''],
        [undefined, [0, 0, false], '', ''],
    ];
    for (const [place, [dari, sampai, tepat], data, teks] of cases) {
        const letak = Kode.letak(place, tabel);
        assert.deepEqual(letak, {dari, sampai, tepat}, JSON.stringify(place));
        assert.equal(Kode.dataBaris(letak), data);
        assert.equal(Kode.teksBaris(letak), teks);
    }
});
