// The questions of web/tebak.js and the scenarios of web/sesi.js under
// node: each kind of step asked with its right answer among distinct
// others, the steps shown unasked, the score; a scenario read from an
// address or a file, bounded, and the link that replays it.
//
//   node --test tebak.test.mjs

import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

import {list} from './lists.mjs';
import {adaModul, jalankanModul, tanpaKata} from './modul-halaman.mjs';

const require = createRequire(import.meta.url);
const Tebak = require('../tebak.js');
const Sesi = require('../sesi.js');

// 40 and 12 linked both ways; 22 made, its prev on 12.
const after = list({nodes: [[1, 40, 2, null], [2, 12, null, 1], [3, 22, null, 2]], chain: [1, 2],
    head: 1, tail: 2, temp: 3, locals: [['last', 2]]});

// The question of a one-step trace. The step has no words: `text`, the
// trace's notation, only names the case.
const ask = (number, text, change, l = after) => Tebak.soal({steps: [{number, change, list: l}]}, 0);

test('asks each step that decides something, its answer the step as the trace writes it', () => {
    const cases = [
        [8, '[22].prev = [12]', {kind: 'written', node: 3, nodeName: '[22]', field: 'prev', target: 2}, '[22].prev = [12]'],
        [9, 'TAIL = [12]', {kind: 'pointers', pointers: ['TAIL']}, 'TAIL = [12]'],
        [6, 'last = [40].next: [12]', {kind: 'local', name: 'last', target: 2, read: {node: 1, field: 'next'}}, 'last = [12]'],
        [5, '[40].data == 12 ? tidak', {kind: 'compare', node: 1, nodeName: '[40]', value: 40, compared: 12, equal: false}, 'tidak'],
        [4, '[12].data == 12 ? ya', {kind: 'compare', node: 2, nodeName: '[12]', value: 12, compared: 12, equal: true}, 'ya'],
        [2, 'node baru [22]', {kind: 'made', node: 3, nodeName: '[22]', stack: false}, 'node baru [22]'],
        [3, 'hapus node [40]', {kind: 'deleted', node: 1, nodeName: '[40]', stack: false}, 'hapus node [40]'],
    ];
    const places = new Set();
    for (const [number, text, change, right] of cases) {
        const q = ask(number, text, change);
        places.add(q?.benar);
        assert.ok(q, text);
        assert.equal(q.pilihan[q.benar], right, text);
        assert.equal(new Set(q.pilihan).size, q.pilihan.length, `${text}: two choices alike`);
        assert.ok(q.pilihan.length >= 2 && q.pilihan.length <= 4, `${text}: ${q.pilihan}`);
        assert.ok(q.tanya.length > 0);
    }
    assert.ok(places.size > 1, 'the right choice is always at one place');
    // A comparison is asked as the trace writes it.
    assert.equal(ask(5, '[40].data == 12 ? tidak', {kind: 'compare', node: 1, nodeName: '[40]', value: 40, compared: 12, equal: false}).tanya, '[40].data == 12 ? Ya atau tidak?');
    // The same step asks the same way.
    const written = ask(8, '[22].prev = [12]', {kind: 'written', node: 3, nodeName: '[22]', field: 'prev', target: 2});
    assert.deepEqual(ask(8, '[22].prev = [12]', {kind: 'written', node: 3, nodeName: '[22]', field: 'prev', target: 2}), written);
    // A link's choices include the other link of the same node.
    assert.ok(written.pilihan.includes('[22].next = [12]'), written.pilihan.join(' | '));
});

test('puts the right choice at every place in turn, and keeps it where it has no other beside it', () => {
    // A link of four choices: as the step's number grows, the right one
    // stands first, second, third and last.
    const places = [0, 1, 2, 3, 4, 5, 6, 7].map((number) => {
        const q = ask(number, '[22].prev = [12]', {kind: 'written', node: 3, nodeName: '[22]', field: 'prev', target: 2});
        assert.equal(q.pilihan.length, 4);
        assert.equal(q.pilihan[q.benar], '[22].prev = [12]', `step ${number}`);
        return q.benar;
    });
    assert.deepEqual(places, [0, 1, 2, 3, 0, 1, 2, 3]);
    // temp set to null on an empty list: nothing else it could point at.
    const empty = list({nodes: [], chain: []});
    for (const number of [1, 2, 3]) {
        const q = ask(number, 'temp = /', {kind: 'pointers', pointers: ['temp']}, empty);
        assert.deepEqual(q.pilihan, ['temp = /'], `step ${number}`);
        assert.equal(q.benar, 0, `step ${number}`);
    }
});

test('never offers the right choice twice, where two nodes hold one value', () => {
    // A node of 5 made where another 5 (named [5#2] there) is in the list:
    // its value names no other choice the same as the right one.
    const twice = list({nodes: [[1, 5, 2, null, {name: '[5#2]'}], [2, 7, null, 1], [3, 5, null, null]],
        chain: [1, 2], head: 1, tail: 2, temp: 3});
    for (const number of [1, 2, 3, 4]) {
        const q = ask(number, 'node baru [5]', {kind: 'made', node: 3, nodeName: '[5]', stack: false}, twice);
        assert.equal(q.pilihan[q.benar], 'node baru [5]');
        assert.equal(q.pilihan.filter((p) => p === 'node baru [5]').length, 1, q.pilihan.join(' | '));
        assert.equal(new Set(q.pilihan).size, q.pilihan.length, q.pilihan.join(' | '));
    }
});

test('shows a read, a count, a data write and a node on the stack unasked', () => {
    for (const [text, change] of [
        ['baca [12].next: /', {kind: 'read', node: 2, nodeName: '[12]', field: 'next', target: null}],
        ['langkah = 1', {kind: 'number', name: 'langkah', value: '1'}],
        ['[22].data = 22', {kind: 'value', node: 3, nodeName: '[22]', value: 22, changesData: false}],
        ['node lokal [5]', {kind: 'made', node: 3, nodeName: '[5]', stack: true}],
        ['value = 22', undefined],
    ]) {
        assert.equal(ask(1, text, change), null, text);
    }
});

// The steps the page's module really writes, asked with their words taken
// out: each question's right answer is the step as the trace writes it.
test('asks each step of a session as the module records it, its answer the step\'s own words',
     {skip: !adaModul && 'the module is not named'}, async () => {
    const jalankan = await jalankanModul();
    const kinds = new Set();
    for (const line of ['jejak', 'kanan 40', 'kanan 12', 'kiri 7', 'cari 12', 'cari 99', 'hapus']) {
        const {trace} = jalankan(line);
        trace?.steps.forEach((step, i) => {
            const q = Tebak.soal(tanpaKata(trace), i);
            if (q === null) return;
            kinds.add(step.change.kind);
            const right = q.pilihan[q.benar];
            if (step.change.kind === 'compare') {
                assert.equal(`${q.tanya.replace(/ Ya atau tidak\?$/, '')} ${right}`, step.text);
            } else if (!step.change.read) {
                assert.equal(right, step.text, `${line}, step ${step.number}`);
            }
            assert.equal(q.ujung.length, q.pilihan.length);
        });
    }
    assert.deepEqual([...kinds].sort(), ['compare', 'deleted', 'local', 'made', 'pointers', 'written']);
});

test('says the score of the answers given', () => {
    assert.equal(Tebak.skor(new Map([[1, true], [2, false], [4, true]])), '2 dari 3 benar');
    assert.equal(Tebak.skor(new Map()), '0 dari 0 benar');
});

test('reads a scenario from an address as browsers write it, each part as typed', () => {
    const cases = [
        ['#kanan%2040;kanan%2012;jejak;kiri%2010', ['kanan 40', 'kanan 12', 'jejak', 'kiri 10']],
        ['#kanan 40;kanan 12', ['kanan 40', 'kanan 12']],
        ['#kanan%20+5;;cari%20-3;', ['kanan +5', 'cari -3']],
        // Not percent-encoding: taken as it stands, for the explorer to refuse.
        ['#kanan%2;tampil', ['kanan%2', 'tampil']],
        ['#', []],
        ['', []],
    ];
    for (const [fragment, lines] of cases) {
        assert.deepEqual(Sesi.dariAlamat(fragment), {barisan: lines, catatan: ''}, fragment);
    }
});

test('runs at most 200 commands of a scenario, and says so only when it leaves some out', () => {
    const scenario = (count) => Sesi.dariAlamat('#' + Array.from({length: count}, (_, n) => `kanan%20${n}`).join(';'));
    const long = scenario(250);
    assert.equal(long.barisan.length, 200);
    assert.equal(long.barisan.at(-1), 'kanan 199');
    assert.match(long.catatan, /250 perintah; hanya 200/);
    assert.deepEqual(scenario(200), {barisan: scenario(250).barisan, catatan: ''});
    assert.match(scenario(201).catatan, /201 perintah; hanya 200/);
    assert.equal(Sesi.dariTeks(Array.from({length: 200}, (_, n) => `kiri ${n}`).join('\n')).catatan, '');
    const file = Sesi.dariTeks('kanan 1\r\n\nkiri 2\n');
    assert.deepEqual(file, {barisan: ['kanan 1', 'kiri 2'], catatan: ''});
});

test('writes the link that replays the session, whatever its lines hold', () => {
    const lines = ['kanan 40', 'cari 12', 'kanan 5;kiri 6', 'foo#bar', '100% +1'];
    const link = Sesi.tautan('file:///x/antrian.html#old', lines);
    assert.match(link, /^file:\/\/\/x\/antrian\.html#kanan%2040;cari%2012;/);
    assert.deepEqual(Sesi.dariAlamat(new URL(link).hash).barisan, lines);
});
