// The drawing's layout (web/layout.js) under node, without a browser: from
// snapshots of the list, as explorer::Page gives them, to shapes. Each
// fixture is a moment a learner steps through; every one must keep the
// layout's promises (each node once, a box; each link and pointer an arrow
// from its node's box to the box it points at; no boxes overlapping), and
// some put their nodes where a reader looks for them.
//
//   node --test layout.test.mjs

import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

import {adaModul, jalankanModul} from './modul-halaman.mjs';

const {tata, tataPas, panggung, lebarTeks} = createRequire(import.meta.url)('../layout.js');

// A snapshot: `nodes` are [number, value, next, prev] with optional flags
// ({step, deleted, lost, prevMismatch, name, numbered}); `chain` lists the numbers
// from HEAD; pointers are numbers or null.
function snapshot({nodes, chain, head = null, tail = null, temp = null, chainLeftOut = 0, undrawn = {}}) {
    const byNumber = new Map(nodes.map(([number, value, next, prev, flags = {}]) => [number, {
        number, value, name: flags.name ?? `[${value}]`, next, prev, step: flags.step ?? null,
        deleted: flags.deleted ?? false, lost: flags.lost ?? false, prevMismatch: flags.prevMismatch ?? false,
        numbered: flags.numbered ?? false,
    }]));
    const pointer = (number) => number === null ? null : number === '?' ? {number, value: 0, name: '?'}
        : {number, value: byNumber.get(number)?.value ?? 0, name: byNumber.get(number)?.name ?? undrawn[number]};
    return {
        chain: chain.map((number) => byNumber.get(number)),
        chainLeftOut,
        others: [...byNumber.values()].filter((n) => !chain.includes(n.number)),
        othersLeftOut: 0,
        head: pointer(head), tail: pointer(tail), temp: pointer(temp),
        undrawn,
    };
}

// A chain of `values`, numbered from 1, linked both ways.
function chainOf(values) {
    return values.map((value, i) => [i + 1, value, i + 1 < values.length ? i + 2 : null, i > 0 ? i : null, {step: i}]);
}

const fixtures = {
    'the empty list': snapshot({nodes: [], chain: []}),
    'the first node, HEAD, TAIL and temp on it': snapshot({
        nodes: [[1, 5, null, null, {step: 0}]], chain: [1], head: 1, tail: 1, temp: 1}),
    'kanan 22 on 7, 40, 12: its prev written, not linked in yet': snapshot({
        nodes: [...chainOf([7, 40, 12]), [4, 22, null, 3]], chain: [1, 2, 3], head: 1, tail: 3, temp: 4}),
    'kiri 3 on 7, 40: 7.prev written, HEAD not moved yet': snapshot({
        nodes: [[1, 7, 2, 3, {step: 0}], [2, 40, null, 1, {step: 1}], [3, 3, 1, null]],
        chain: [1, 2], head: 1, tail: 2, temp: 3}),
    'a new node that nothing points at yet': snapshot({
        nodes: [...chainOf([7, 40]), [3, 9, null, null]], chain: [1, 2], head: 1, tail: 2, temp: 2}),
    'hapus on 7, 40, 12: two deleted, HEAD still on the first': snapshot({
        nodes: [[1, 7, 2, null, {deleted: true}], [2, 40, 3, 1, {deleted: true}], [3, 12, null, 2]],
        chain: [1, 2, 3], head: 1, tail: 3, temp: 3}),
    'lost nodes, and a prev that does not point back': snapshot({
        nodes: [[3, 10, null, null, {step: 0}], [1, 40, 2, 3, {lost: true, prevMismatch: true}],
            [2, 12, null, 1, {lost: true}]],
        chain: [3], head: 3, tail: 2, temp: 3}),
    'a ring: the last next back to the first': snapshot({
        nodes: [[1, 7, 2, null, {step: 0}], [2, 40, 3, 1, {step: 1}], [3, 12, 1, 2, {step: 2}]],
        chain: [1, 2, 3], head: 1, tail: 3, temp: 3}),
    'a node linked to itself': snapshot({
        nodes: [[1, 7, 1, 1, {step: 0, prevMismatch: true}]], chain: [1], head: 1, tail: 1, temp: 1}),
    'equal values': snapshot({
        nodes: [[1, 5, 2, null, {step: 0, name: '[5#1]', numbered: true}], [2, 5, null, 1, {step: 1, name: '[5#2]', numbered: true}]],
        chain: [1, 2], head: 1, tail: 2, temp: 2}),
    'the widest values': snapshot({
        nodes: [[1, -2147483648, 2, null, {step: 0}], [2, 2147483647, null, 1, {step: 1}]],
        chain: [1, 2], head: 1, tail: 2, temp: null}),
    'a long chain: the first 6 and the last 6 of 20, a new node at the end': snapshot({
        nodes: [...chainOf([1, 2, 3, 4, 5, 6]).map(([n, v, next, prev, f]) => [n, v, n === 6 ? 7 : next, prev, f]),
            ...[15, 16, 17, 18, 19, 20].map((v) => [v, v, v < 20 ? v + 1 : null, v - 1, {step: v - 1}]),
            [21, 21, null, 20]],
        chain: [1, 2, 3, 4, 5, 6, 15, 16, 17, 18, 19, 20], chainLeftOut: 8,
        head: 1, tail: 20, temp: 21, undrawn: {7: '[7]', 14: '[14]'}}),
    'a link never written': snapshot({
        nodes: [[1, 40, 2, null, {step: 0}], [2, 12, '?', 1, {step: 1}]], chain: [1, 2], head: 1, tail: 2, temp: 2}),
    'temp on a pointer that is no node\'s': snapshot({
        nodes: [[1, 40, null, null, {step: 0}]], chain: [1], head: 1, tail: 1, temp: '?'}),
    'temp on a node not drawn': snapshot({
        nodes: chainOf([1, 2, 3, 4, 5, 6]).map(([n, v, next, prev, f]) => [n, v, n === 6 ? 7 : next, prev, f]),
        chain: [1, 2, 3, 4, 5, 6], chainLeftOut: 0, head: 1, tail: null, temp: 9, undrawn: {7: '[7]', 9: '[9]'}}),
};

// How far point `p` lies from the border of box `b`.
function fromBorder(p, b) {
    const dx = Math.max(b.x - p.x, 0, p.x - (b.x + b.w));
    const dy = Math.max(b.y - p.y, 0, p.y - (b.y + b.h));
    if (dx > 0 || dy > 0) return Math.hypot(dx, dy);
    return Math.min(p.x - b.x, b.x + b.w - p.x, p.y - b.y, b.y + b.h - p.y);
}

// The promises every layout keeps, as a list of what is broken.
function broken(daftar, shapes) {
    const faults = [];
    const boxes = new Map(shapes.kotak.map((k) => [k.nama, k]));
    const all = [...daftar.chain, ...daftar.others];
    for (const n of all) {
        if (shapes.kotak.filter((k) => k.number === n.number).length !== 1) faults.push(`${n.name}: not one box`);
    }
    for (const n of all.filter((m) => !m.deleted)) {
        for (const field of ['next', 'prev']) {
            const links = shapes.tautan.filter((t) => t.dari === n.name && t.medan === field);
            if (links.length !== 1) faults.push(`${n.name}.${field}: ${links.length} arrows`);
        }
    }
    for (const t of [...shapes.tautan, ...shapes.penunjuk]) {
        const what = `${t.dari ?? t.nama}${t.medan ? '.' + t.medan : ''} -> ${t.ke}`;
        if (t.dari && fromBorder(t.mulai, boxes.get(t.dari)) > 0.5) faults.push(`${what} starts off its box`);
        const target = boxes.get(t.ke);
        if (t.ke === null || t.ujungTeks) {
            const mark = t.ujungTeks;
            if (!mark || (t.ke === null && mark.teks !== '/')) faults.push(`${what}: no mark of its own`);
            else if (Math.abs(mark.x - t.akhir.x) > 1.5) faults.push(`${what} ends off its mark`);
        } else if (target) {
            if (fromBorder(t.akhir, target) > 0.5) faults.push(`${what} ends off the box`);
        } else if (!shapes.celah || fromBorder(t.akhir, {...shapes.celah}) > 0.5) {
            faults.push(`${what} ends off the box of the nodes left out`);
        }
    }
    const rects = [...shapes.kotak, ...(shapes.celah ? [{nama: 'celah', ...shapes.celah}] : [])];
    for (let i = 0; i < rects.length; ++i) {
        for (let j = i + 1; j < rects.length; ++j) {
            const [a, b] = [rects[i], rects[j]];
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
                faults.push(`${a.nama} and ${b.nama} overlap`);
            }
        }
    }
    for (const k of [...rects]) {
        if (k.x < 0 || k.y < 0 || k.x + k.w > shapes.lebar || k.y + k.h > shapes.tinggi) faults.push(`${k.nama} outside`);
    }
    return faults;
}

test('every fixture, wide and narrow, keeps the layout\'s promises', () => {
    for (const [name, daftar] of Object.entries(fixtures)) {
        for (const width of [2000, 700, 300]) {
            assert.deepEqual(broken(daftar, tata(daftar, null, width)), [], `${name}, ${width} wide`);
        }
    }
});

// Every step the page's module really writes of a session, with what it
// changed marked, drawn on its operation's stage.
test('every step of a session, as the module records it, keeps the layout\'s promises',
     {skip: !adaModul && 'the module is not named'}, async () => {
    const jalankan = await jalankanModul();
    let steps = 0;
    for (const line of ['jejak', 'kanan 40', 'kanan 12', 'kiri 7', 'kiri 7', 'cari 12', 'hapus']) {
        const {trace} = jalankan(line);
        if (trace === null) continue;
        const stage = panggung(trace.steps.map((s) => s.list));
        for (const step of trace.steps) {
            for (const width of [1000, 300]) {
                const shapes = tata(step.list, step.change, width, stage);
                assert.deepEqual(broken(step.list, shapes), [], `${line}, step ${step.number}: ${step.text}, ${width} wide`);
            }
            ++steps;
        }
    }
    assert.ok(steps > 40, `${steps} steps`);
});

const box = (shapes, name) => shapes.kotak.find((k) => k.nama === name);

// A node being linked in stands in the row, at the gap it will fill:
// before the node its next points to, after the one its prev points to.
test('a node being linked in stands in the row, at the gap it will fill', () => {
    let shapes = tata(fixtures['kiri 3 on 7, 40: 7.prev written, HEAD not moved yet'], null, 1000);
    let [node, next] = [box(shapes, '[3]'), box(shapes, '[7]')];
    assert.ok(node.y === next.y && node.x + node.w < next.x, 'before 7, in its row');
    shapes = tata(fixtures['kanan 22 on 7, 40, 12: its prev written, not linked in yet'], null, 1000);
    [node, next] = [box(shapes, '[22]'), box(shapes, '[12]')];
    assert.ok(node.y === next.y && node.x > next.x + next.w, 'after 12, in its row');
    assert.equal(node.hilang, false);
});

// The steps of one operation, as the page gets them: the list after each.
const chain = (values, extra = []) => snapshot({
    nodes: [...chainOf(values), ...extra], chain: values.map((_, i) => i + 1), head: 1, tail: values.length, temp: 1});
const operations = {
    'kanan 22 on 7, 40, 12': [
        chain([7, 40, 12]),
        chain([7, 40, 12], [[4, 22, null, null]]),
        chain([7, 40, 12], [[4, 22, null, 3]]),
        snapshot({nodes: [...chainOf([7, 40, 12]).map(([n, v, nx, pv, f]) => [n, v, n === 3 ? 4 : nx, pv, f]),
            [4, 22, null, 3, {step: 3}]], chain: [1, 2, 3, 4], head: 1, tail: 3, temp: 4}),
        chain([7, 40, 12, 22]),
    ],
    'kiri 3 on 7, 40': [
        chain([7, 40]),
        chain([7, 40], [[3, 3, null, null]]),
        chain([7, 40], [[3, 3, 1, null]]),
        fixtures['kiri 3 on 7, 40: 7.prev written, HEAD not moved yet'],
        snapshot({nodes: [[3, 3, 1, null, {step: 0}], [1, 7, 2, 3, {step: 1}], [2, 40, null, 1, {step: 2}]],
            chain: [3, 1, 2], head: 3, tail: 2, temp: 3}),
    ],
    // The thirteenth node pushes the sixth into the nodes left out.
    'kiri 0 on 1 to 12': [
        snapshot({nodes: [...chainOf([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]), [13, 0, null, null]],
            chain: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], head: 1, tail: 12, temp: 13}),
        snapshot({nodes: [[13, 0, 1, null, {step: 0}], ...chainOf([1, 2, 3, 4, 5]).map(([n, v, next, prev, f]) =>
            [n, v, n === 5 ? 6 : next, n === 1 ? 13 : prev, {step: n}]),
            ...[7, 8, 9, 10, 11, 12].map((v) => [v, v, v < 12 ? v + 1 : null, v - 1, {step: v}])],
            chain: [13, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12], chainLeftOut: 1, head: 13, tail: 12, temp: 13,
            undrawn: {6: '[6]'}}),
    ],
    'hapus on 7, 40, 12': [
        chain([7, 40, 12]),
        snapshot({nodes: [[1, 7, null, null, {deleted: true}], [2, 40, 3, 1], [3, 12, null, 2]],
            chain: [1], head: 1, tail: 3, temp: 3}),
        fixtures['hapus on 7, 40, 12: two deleted, HEAD still on the first'],
        snapshot({nodes: [[1, 7, null, null, {deleted: true}], [2, 40, null, null, {deleted: true}],
            [3, 12, null, null, {deleted: true}]], chain: [1], head: 1, tail: 3, temp: 3}),
        snapshot({nodes: [], chain: []}),
    ],
};

// On the stage of its operation, a node keeps its place from its first
// step to its last, a new node stands where it ends from the start, and
// every step takes the same room.
test('on its operation\'s stage, each node keeps its place, and every step the same room', () => {
    for (const [name, steps] of Object.entries(operations)) {
        const stage = panggung(steps);
        for (const width of [2000, 400, 200]) {
            const places = new Map();
            const rooms = new Set();
            for (const [i, daftar] of steps.entries()) {
                const shapes = tata(daftar, null, width, stage);
                assert.deepEqual(broken(daftar, shapes), [], `${name}, step ${i + 1}, ${width} wide`);
                rooms.add(`${shapes.lebar}x${shapes.tinggi}`);
                for (const k of shapes.kotak) {
                    const place = `${k.x},${k.y}`;
                    assert.equal(places.get(k.number) ?? place, place, `${name}: ${k.nama} moves at step ${i + 1}`);
                    places.set(k.number, place);
                }
            }
            assert.equal(rooms.size, 1, `${name}, ${width} wide: ${[...rooms]}`);
        }
    }
    // Into the nodes left out past the slot of the node gone into them: as
    // side by side, or round to the next row, never a curve.
    const long = operations['kiri 0 on 1 to 12'];
    for (const width of [3000, 900]) {
        const shapes = tata(long[1], null, width, panggung(long));
        const sixth = shapes.tautan.find((t) => t.dari === '[5]' && t.medan === 'next');
        assert.ok(!/C/.test(sixth.d), `${width} wide: [5].next curves: ${sixth.d}`);
    }
    const kanan = panggung(operations['kanan 22 on 7, 40, 12']);
    const made = box(tata(operations['kanan 22 on 7, 40, 12'][1], null, 2000, kanan), '[22]');
    const last = box(tata(operations['kanan 22 on 7, 40, 12'][1], null, 2000, kanan), '[12]');
    assert.ok(made.y === last.y && made.x > last.x + last.w, 'the new node after 12, from its first step');
    const kiri = panggung(operations['kiri 3 on 7, 40']);
    const first = tata(operations['kiri 3 on 7, 40'][1], null, 2000, kiri);
    assert.ok(box(first, '[3]').x + box(first, '[3]').w < box(first, '[7]').x, 'before 7, from its first step');
    // Alone, a node linked to nothing stands at the end of the row.
    const alone = tata(fixtures['a new node that nothing points at yet'], null, 1000);
    assert.ok(box(alone, '[9]').x > box(alone, '[40]').x && box(alone, '[9]').y === box(alone, '[40]').y);
});

// The room a text takes: [x, y, right, bottom], for a font of `size`.
function textBox(t, size) {
    const w = lebarTeks(t.teks, size);
    const x = t.anchor === 'end' ? t.x - w : t.anchor === 'middle' ? t.x - w / 2 : t.x;
    return {x, y: t.y - size * 0.8, r: x + w, b: t.y + size * 0.2};
}

// Points along a shape's path, every few units: its segments, or its curve.
function pathPoints(s) {
    const points = [];
    const [a, b, c1, c2] = [s.mulai, s.akhir, ...s.titik.slice(2)];
    if (s.titik.length === 4 && /C/.test(s.d)) {
        for (let i = 0; i <= 40; ++i) {
            const t = i / 40;
            const u = 1 - t;
            points.push({x: u ** 3 * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t ** 3 * b.x,
                y: u ** 3 * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t ** 3 * b.y});
        }
        return points;
    }
    for (let i = 1; i < s.titik.length; ++i) {
        const [p, q] = [s.titik[i - 1], s.titik[i]];
        const n = Math.max(1, Math.ceil(Math.hypot(q.x - p.x, q.y - p.y) / 3));
        for (let j = 0; j <= n; ++j) points.push({x: p.x + (q.x - p.x) * j / n, y: p.y + (q.y - p.y) * j / n});
    }
    return points;
}

// What breaks the labels' promises: each inside the drawing, none over
// another, none crossed by a link or a pointer other than its own.
function labelFaults(shapes) {
    const faults = [];
    const labels = [];
    for (const k of shapes.kotak) {
        if (k.label) labels.push({what: `${k.nama}'s ${k.label}`, ...textBox({x: k.x + k.w / 2, y: k.y + k.h + 20, teks: k.label, anchor: 'middle'}, 16)});
    }
    for (const s of [...shapes.tautan, ...shapes.penunjuk]) {
        if (s.label) labels.push({what: `${s.nama}'s label`, owner: s, ...textBox(s.label, 16)});
        if (s.ujungTeks) labels.push({what: `${s.dari ?? s.nama}${s.medan ? '.' + s.medan : ''}'s ${s.ujungTeks.teks}`, owner: s, ...textBox(s.ujungTeks, 20)});
    }
    for (const t of shapes.teks) labels.push({what: t.teks, ...textBox(t, 20)});
    for (const l of labels) {
        if (l.x < -0.5 || l.y < -0.5 || l.r > shapes.lebar + 0.5 || l.b > shapes.tinggi + 0.5) faults.push(`${l.what} is cut`);
    }
    const overlap = (a, b) => a.x < b.r - 1 && b.x < a.r - 1 && a.y < b.b - 1 && b.y < a.b - 1;
    for (let i = 0; i < labels.length; ++i) {
        for (let j = i + 1; j < labels.length; ++j) {
            if (overlap(labels[i], labels[j])) faults.push(`${labels[i].what} and ${labels[j].what} overlap`);
        }
    }
    for (const s of [...shapes.tautan, ...shapes.penunjuk]) {
        const points = pathPoints(s);
        for (const l of labels) {
            if (l.owner === s) continue;
            if (points.some((p) => p.x > l.x + 1 && p.x < l.r - 1 && p.y > l.y + 1 && p.y < l.b - 1)) {
                faults.push(`${s.dari ?? s.nama}${s.medan ? '.' + s.medan : ''} crosses ${l.what}`);
            }
        }
    }
    return faults;
}

// Every label of a lesson's steps, at every width: whole, and crossed by
// nothing; the pointers of the list's own functions too, with the long
// name of clear()'s `released`.
test('every label is whole, crossed by no link and over no other label', () => {
    const withLocals = (daftar, locals) => ({...daftar, locals: locals.map(([name, number]) =>
        ({name, to: number === null ? null : {number, value: 0, name: daftar.chain.concat(daftar.others).find((n) => n.number === number)?.name}}))});
    const hapus = operations['hapus on 7, 40, 12'];
    const lessons = {
        ...operations,
        'hapus with its locals': [withLocals(hapus[0], [['node', 1]]), withLocals(hapus[1], [['node', 2], ['released', 1]]),
            withLocals(hapus[2], [['node', 3], ['released', 2]]), withLocals(hapus[4], [['node', null]])],
        'kanan 22 with last walking': operations['kanan 22 on 7, 40, 12'].map((d, i) => withLocals(d, [['last', Math.min(i + 1, 3)]])),
        'in rows: last on the first of the second row': [withLocals(chain([55, 33, 10, 40, 12, 22]), [['last', 3], ['released', 4]])],
    };
    for (const [name, steps] of Object.entries(lessons)) {
        const stage = panggung(steps);
        for (const width of [2000, 700, 320]) {
            for (const [i, daftar] of steps.entries()) {
                assert.deepEqual(labelFaults(tata(daftar, null, width, stage)), [], `${name}, step ${i + 1}, ${width} wide`);
            }
        }
    }
    for (const [name, daftar] of Object.entries(fixtures)) {
        // (The curves of a broken list may cross a label.)
        if (/itself|ring|pointer that is no node|lost/.test(name)) continue;
        for (const width of [2000, 700]) assert.deepEqual(labelFaults(tata(daftar, null, width)), [], `${name}, ${width} wide`);
    }
});

// Six nodes stay in one row where one row fits at not much less than the
// largest size: a room 860 by 420 pixels, as the page has at 1366 by 768.
test('keeps a chain of six in one row where it fits', () => {
    const daftar = snapshot({nodes: chainOf([31, 5, 8, 64, 12, 22]), chain: [1, 2, 3, 4, 5, 6], head: 1, tail: 6});
    const shapes = tataPas(daftar, null, 860, 420);
    assert.equal(shapes.baris, 1, `${shapes.baris} rows, values ${shapes.huruf} px`);
    const many = snapshot({nodes: chainOf([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]),
        chain: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], head: 1, tail: 12});
    assert.ok(tataPas(many, null, 1900, 700).huruf >= 32, 'twelve on a projector: rows, large');
    assert.equal(tataPas(daftar, null, 860, 420, {hurufMaks: 20}).huruf <= 20, true, 'at most the size asked');
});

test('the chain stays in a row, in order; lost and deleted nodes are marked', () => {
    let shapes = tata(fixtures['hapus on 7, 40, 12: two deleted, HEAD still on the first'], null, 1000);
    const row = ['[7]', '[40]', '[12]'].map((n) => box(shapes, n));
    assert.ok(row.every((k) => k.y === row[0].y) && row[0].x < row[1].x && row[1].x < row[2].x);
    assert.deepEqual(row.map((k) => k.label), ['dihapus', 'dihapus', '']);
    assert.deepEqual(shapes.tautan.map((t) => t.dari), ['[12]', '[12]'], 'a deleted node\'s links are gone');
    assert.equal(shapes.penunjuk.find((p) => p.nama === 'HEAD').ke, '[7]');

    shapes = tata(fixtures['lost nodes, and a prev that does not point back'], null, 1000);
    const [head, lost] = [box(shapes, '[10]'), box(shapes, '[40]')];
    assert.ok(lost.y > head.y + head.h, 'apart, below');
    assert.deepEqual([lost.label, box(shapes, '[12]').label, head.label], ['hilang', 'hilang', 'HEAD+0']);
    assert.equal(shapes.tautan.find((t) => t.dari === '[40]' && t.medan === 'prev').beda, true);
    assert.equal(shapes.tautan.filter((t) => t.beda).length, 1);

    // A node's number stands in its corner where another holds its value.
    assert.deepEqual(tata(fixtures['equal values'], null, 1000).kotak.map((k) => k.nomor), ['#1', '#2']);
    assert.deepEqual(shapes.kotak.map((k) => k.nomor), ['', '', '']);
});

test('HEAD, TAIL and temp on one node stack above it, each touching it', () => {
    const shapes = tata(fixtures['the first node, HEAD, TAIL and temp on it'], null, 1000);
    const node = box(shapes, '[5]');
    const pointers = shapes.penunjuk;
    assert.deepEqual(pointers.map((p) => p.nama), ['HEAD', 'TAIL', 'temp']);
    for (const p of pointers) {
        assert.equal(p.akhir.y, node.y, p.nama);
        assert.ok(p.akhir.x > node.x && p.akhir.x < node.x + node.w, p.nama);
    }
    assert.equal(new Set(pointers.map((p) => p.akhir.x)).size, 3, 'apart');
    assert.equal(new Set(pointers.map((p) => p.label.y)).size, 3, 'stacked');
});

// A pointer at a lost node ends on that node's box, not loose; the
// pointers stacked on one node never cross.
test('a pointer at a lost node ends on its box, and stacked pointers never cross', () => {
    let shapes = tata(fixtures['lost nodes, and a prev that does not point back'], null, 1000);
    const tail = shapes.penunjuk.find((p) => p.nama === 'TAIL');
    const lost = box(shapes, '[12]');
    assert.equal(tail.ke, '[12]');
    assert.ok(tail.akhir.x > lost.x && tail.akhir.x < lost.x + lost.w && Math.abs(tail.akhir.y - lost.y) < 1,
        `TAIL ends at ${JSON.stringify(tail.akhir)}, the box is at ${lost.x}, ${lost.y}`);

    const daftar = {...fixtures['the first node, HEAD, TAIL and temp on it'],
        locals: [{name: 'last', to: {number: 1, value: 5, name: '[5]'}}]};
    shapes = tata(daftar, null, 1000);
    // Whether two paths (their points, in order) cross.
    const side = (a, b, c) => Math.sign((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    const segments = (path) => path.titik.slice(1).map((b, i) => [path.titik[i], b]);
    const cross = (p, q) => segments(p).some(([a, b]) => segments(q).some(([c, d]) =>
        side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0));
    const arrows = shapes.penunjuk;
    assert.equal(arrows.length, 4);
    for (const p of arrows) {
        for (const q of arrows) {
            if (p !== q) assert.ok(!cross(p, q), `${p.nama} crosses ${q.nama}`);
        }
    }
});

test('a long chain: the links into the nodes left out mark nothing broken', () => {
    const shapes = tata(fixtures['a long chain: the first 6 and the last 6 of 20, a new node at the end'], null, 3000);
    const gap = shapes.celah;
    assert.deepEqual(gap.teks.join(''), '… 8 node tidak digambar …');
    const sixth = shapes.tautan.find((t) => t.dari === '[6]' && t.medan === 'next');
    const after = shapes.tautan.find((t) => t.dari === '[15]' && t.medan === 'prev');
    assert.deepEqual([sixth.ke, after.ke], ['[7]', '[14]']);
    assert.ok(fromBorder(sixth.akhir, gap) < 0.5 && fromBorder(after.akhir, gap) < 0.5);
    assert.ok(!shapes.tautan.some((t) => t.beda));
    assert.ok(box(shapes, '[6]').x < gap.x && gap.x < box(shapes, '[15]').x);
});

test('a step on a node left out marks the box that stands for them', () => {
    const daftar = fixtures['a long chain: the first 6 and the last 6 of 20, a new node at the end'];
    const gap = (change) => tata(daftar, change, 3000).celah;
    assert.equal(gap({kind: 'read', node: 9, field: 'next'}).dibaca, true);
    assert.equal(gap({kind: 'pointers', pointers: ['temp'], read: {node: 10, field: 'next'}}).dibaca, true);
    assert.equal(gap({kind: 'written', node: 11, field: 'prev'}).berubah, true);
    assert.deepEqual([gap({kind: 'read', node: 3, field: 'next'}).dibaca, gap(null).dibaca], [false, false]);
});

test('a link never written points at a ? of its own, and a circle is said in words', () => {
    let shapes = tata(fixtures['a link never written'], null, 1000);
    const unwritten = shapes.tautan.find((t) => t.dari === '[12]' && t.medan === 'next');
    assert.equal(unwritten.ke, '?');
    assert.equal(unwritten.ujungTeks.teks, '?');
    const ring = {...fixtures['a ring: the last next back to the first'], circle: {from: 3, to: 1}};
    shapes = tata(ring, null, 1000);
    assert.ok(shapes.teks.some((t) => t.teks === 'Lingkaran: next dari [12] kembali ke [7]'));
});

test('what the step changed is marked, and a link read apart from one written', () => {
    const daftar = fixtures['kanan 22 on 7, 40, 12: its prev written, not linked in yet'];
    const marked = (shapes) => [
        ...shapes.kotak.filter((k) => k.berubah).map((k) => k.nama),
        ...shapes.tautan.filter((t) => t.berubah).map((t) => `${t.dari}.${t.medan}`),
        ...shapes.tautan.filter((t) => t.dibaca).map((t) => `baca ${t.dari}.${t.medan}`),
        ...shapes.penunjuk.filter((p) => p.berubah).map((p) => p.nama),
    ];
    assert.deepEqual(marked(tata(daftar, {kind: 'written', node: 4, field: 'prev'}, 1000)), ['[22].prev']);
    assert.deepEqual(marked(tata(daftar, {kind: 'read', node: 3, field: 'next'}, 1000)), ['baca [12].next']);
    assert.deepEqual(marked(tata(daftar, {kind: 'made', node: 4}, 1000)), ['[22]']);
    assert.deepEqual(marked(tata(daftar, {kind: 'pointers', pointers: ['HEAD', 'temp']}, 1000)), ['HEAD', 'temp']);
    assert.deepEqual(marked(tata(daftar, null, 1000)), []);
});

// Two straight segments cross, not only touch.
function cross([a, b], [c, d]) {
    const side = (p, q, r) => Math.sign((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

test('in rows, the next and prev that go round from one row to the next never cross', () => {
    const daftar = snapshot({nodes: chainOf([55, 33, 10, 40, 12, 22]), chain: [1, 2, 3, 4, 5, 6], head: 1, tail: 6, temp: 1});
    const shapes = tata(daftar, null, 320);
    const rows = new Set(shapes.kotak.map((k) => k.y));
    assert.ok(rows.size >= 3, `${rows.size} rows`);
    const segments = (t) => t.titik.slice(1).map((p, i) => [t.titik[i], p]);
    for (const a of shapes.tautan.filter((t) => t.titik.length > 2)) {
        for (const b of shapes.tautan.filter((t) => t !== a && t.titik.length > 2)) {
            for (const s of segments(a)) {
                for (const u of segments(b)) assert.ok(!cross(s, u), `${a.dari}.${a.medan} crosses ${b.dari}.${b.medan}`);
            }
        }
    }
});

test('the scale fits the room, large on a projector and never below 16 px', () => {
    const six = snapshot({nodes: chainOf([55, 33, 10, 40, 12, 22]), chain: [1, 2, 3, 4, 5, 6], head: 1, tail: 6, temp: 1});
    const twelve = snapshot({nodes: chainOf([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]),
        chain: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], head: 1, tail: 12, temp: 12});
    for (const daftar of [six, twelve]) {
        const projector = tataPas(daftar, null, 1300, 800);  // the drawing's room on 1920 by 1080
        assert.ok(projector.huruf >= 32, `${projector.huruf} px`);
        assert.ok(projector.lebar * projector.skala <= 1300 && projector.tinggi * projector.skala <= 800);
    }
    assert.equal(tataPas(six, null, 100000, 100000).huruf, 48);
    assert.equal(tataPas(twelve, null, 300, 100).huruf, 16);
});
