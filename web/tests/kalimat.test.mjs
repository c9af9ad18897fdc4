// The sentences of web/kalimat.js under node: each kind of step said in
// plain words, with the roles of the nodes it names, and the list in words
// for a screen reader.
//
//   node --test kalimat.test.mjs

import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

import {list} from './lists.mjs';
import {adaModul, jalankanModul, tanpaKata} from './modul-halaman.mjs';

const Kalimat = createRequire(import.meta.url)('../kalimat.js');

// 7, 40, 12 linked both ways, HEAD on 7, TAIL on 12.
const three = (extra = [], more = {}) => list({
    nodes: [[1, 7, 2, null], [2, 40, 3, 1], [3, 12, null, 2], ...extra], chain: [1, 2, 3], head: 1, tail: 3, ...more});

// A trace of `steps` ([text, change, list]); the sentence of its last. The
// steps the sentences are made from have no words: `text`, the trace's
// notation, only names the case.
const said = (...steps) => Kalimat.langkah(
    {steps: steps.map(([, change, l]) => ({change, list: l}))}, steps.length - 1);

test('says each kind of step in one plain sentence', () => {
    const made = ['node baru [22]', {kind: 'made', node: 4, nodeName: '[22]', stack: false}, three([[4, 22, null, null]], {temp: 3})];
    const cases = [
        [[made], 'Node baru [22] dibuat dengan new, berisi 22; next dan prev-nya null (/).'],
        [[made, ['[22].prev = [12]', {kind: 'written', node: 4, nodeName: '[22]', field: 'prev', target: 3}, three([[4, 22, null, 3]], {temp: 4})]],
            'prev node baru [22] kini menunjuk [12], node terakhir.'],
        [[made, ['[12].next = [22]', {kind: 'written', node: 3, nodeName: '[12]', field: 'next', target: 4},
            list({nodes: [[1, 7, 2, null], [2, 40, 3, 1], [3, 12, 4, 2], [4, 22, null, 3]], chain: [1, 2, 3, 4], head: 1, tail: 3, temp: 4})]],
            'next [12] kini menunjuk node baru [22].'],
        [[['baca [12].next: /', {kind: 'read', node: 3, nodeName: '[12]', field: 'next', target: null}, three()]],
            'next [12] dibaca: null (/), tidak ada node sesudahnya.'],
        [[['baca [7].next: [40]', {kind: 'read', node: 1, nodeName: '[7]', field: 'next', target: 2}, three()]],
            'next [7] dibaca: menunjuk [40].'],
        [[['last = [7].next: [40]', {kind: 'local', name: 'last', target: 2, read: {node: 1, field: 'next'}}, three([], {locals: [['last', 2]]})]],
            'last kini menunjuk [40], yang dibaca dari next [7].'],
        [[['HEAD = [7]', {kind: 'pointers', pointers: ['HEAD']}, three()]], 'HEAD kini menunjuk [7], node pertama.'],
        [[['HEAD = /, TAIL = /', {kind: 'pointers', pointers: ['HEAD', 'TAIL']}, list({nodes: [], chain: []})]],
            'HEAD kini null (/) dan TAIL kini null (/).'],
        [[['[7].data == 12 ? tidak', {kind: 'compare', node: 1, nodeName: '[7]', value: 7, compared: 12, equal: false}, three()]], 'Data [7] (7) dibandingkan dengan 12: tidak sama.'],
        [[['[12].data == 12 ? ya', {kind: 'compare', node: 3, nodeName: '[12]', value: 12, compared: 12, equal: true}, three()]], 'Data [12] (12) dibandingkan dengan 12: sama.'],
        [[['langkah = 1', {kind: 'number', name: 'langkah', value: '1'}, three()]], 'langkah kini bernilai 1.'],
        [[['hapus node [7]', {kind: 'deleted', node: 1, nodeName: '[7]', stack: false}, list({nodes: [[1, 7, null, null, {deleted: true}], [2, 40, 3, 1], [3, 12, null, 2]],
            chain: [1], head: 1, tail: 3, locals: [['released', 1], ['node', 2]]})]],
            '[7] dihapus dengan delete; HEAD dan released masih menunjuknya.'],
        [[['[7].data = 40', {kind: 'value', node: 1, nodeName: '[40]', value: 40, changesData: true, nameBefore: '[7]'}, list({nodes: [[1, 40, 2, null], [2, 12, null, 1]], chain: [1, 2], head: 1, tail: 2})]],
            'Data [7] diubah menjadi 40.'],
        [[['baca [7].next: ? (belum diisi)', {kind: 'read', node: 1, nodeName: '[7]', field: 'next', target: '?', unwritten: true}, three()]],
            'next [7] dibaca, padahal belum pernah diisi.'],
    ];
    for (const [steps, sentence] of cases) assert.equal(said(...steps), sentence, steps.at(-1)[0]);
});

test('says the list in words: the chain with its pointers, and each node apart for what it is', () => {
    const during = list({nodes: [[1, 7, null, null, {deleted: true}], [2, 40, 3, 1], [3, 12, null, 2], [4, 9, null, null, {lost: true}]],
        chain: [1], head: 1, tail: 3, temp: 3, locals: [['node', 2]]});
    assert.equal(Kalimat.daftar(during),
        'Dari HEAD: [7] (HEAD), sudah dihapus. Di luar rantai dari HEAD: [40] (node), tidak terjangkau dari HEAD ' +
        'pada tahap ini; [12] (TAIL, temp), tidak terjangkau dari HEAD pada tahap ini; [9], hilang: tak terjangkau lagi dari HEAD.');
    const trace = {steps: [{change: {kind: 'made', node: 4, nodeName: '[22]', stack: false}, list: three([[4, 22, null, 3]], {temp: 4})}]};
    assert.equal(Kalimat.daftar(trace.steps[0].list, trace, 0),
        'Dari HEAD: [7] (HEAD); [40]; [12] (TAIL). Di luar rantai dari HEAD: node baru [22] (temp), belum tertaut ke Antrian.');
    assert.equal(Kalimat.daftar(list({nodes: [], chain: []})), 'Antrian kosong. HEAD, TAIL dan temp null.');
});

// The steps the page's module really writes, in words: kiri 7 on 40, 12.
test('says each step of an operation as the module records it', {skip: !adaModul && 'the module is not named'}, async () => {
    const jalankan = await jalankanModul();
    for (const line of ['kanan 40', 'kanan 12', 'jejak']) jalankan(line);
    const trace = tanpaKata(jalankan('kiri 7').trace);
    assert.deepEqual(trace.steps.map((_, i) => Kalimat.langkah(trace, i)), [
        'value kini bernilai 7.',
        'Node baru [7] dibuat dengan new, berisi 7; next dan prev-nya null (/).',
        'temp kini menunjuk node baru [7].',
        'next node baru [7] kini menunjuk [40], node pertama.',
        'prev [40] kini menunjuk node baru [7].',
        'HEAD kini menunjuk node baru [7].',
    ]);
    const cari = tanpaKata(jalankan('cari 12').trace);
    assert.equal(Kalimat.langkah(cari, cari.steps.length - 2), 'Data [12] (12) dibandingkan dengan 12: sama.');
    assert.equal(Kalimat.langkah(cari, 6), 'node kini menunjuk [40], yang dibaca dari next [7].');
});
