// The lines of the code (web/code.js) under node: from the module's block
// and count of calls, and a line table, as the page's build makes them, to
// the place of the list's code and the lines a step is shown on.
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

// The place the module names by a block's guard and a count of its calls:
// the call's offset in the table of blocks (blok.js), the block's own start
// for none, nothing past its calls or for a block the table does not have.
test('gives the place of a call of a block, by the block\'s guard and the calls made', () => {
    const blok = [[23808, 0x100, 0x108, 0x10c], [23812, 0x120]];
    const cases = [[23808, 0, 0x100], [23808, 1, 0x108], [23808, 2, 0x10c], [23808, 3, 0], [23812, 0, 0x120],
        [23812, 1, 0], [23816, 0, 0]];
    for (const [penjaga, panggilan, tempat] of cases) {
        assert.equal(Kode.tempatBlok(penjaga, panggilan, blok), tempat, `${penjaga}/${panggilan}`);
    }
});

test('gives a step on one line that line, and a change of the pointers the lines around it', () => {
    const cases = [
        [{at: 24, after: null, before: null}, [24, 24, true], '24', 'baris 24'],
        [{at: null, after: 24, before: 36}, [24, 36, false], '24-36', 'antara baris 24 dan 36'],
        // Between two steps on one line: perhaps on another line between them.
        [{at: null, after: 36, before: 36}, [36, 36, false], '36-36', 'antara baris 36 dan 36'],
        [{at: null, after: 62, before: null}, [62, 0, false], '62-', 'setelah baris 62'],
        [{at: null, after: null, before: 23}, [0, 23, false], '-23', 'sebelum baris 23'],
        [{at: null, after: null, before: null}, [0, 0, false], '', ''],
        [undefined, [0, 0, false], '', ''],
    ];
    for (const [lines, [dari, sampai, tepat], data, teks] of cases) {
        const letak = Kode.letak(lines);
        assert.deepEqual(letak, {dari, sampai, tepat}, JSON.stringify(lines));
        assert.equal(Kode.dataBaris(letak), data);
        assert.equal(Kode.teksBaris(letak), teks);
    }
});
