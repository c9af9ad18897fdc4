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

const {tata, tataPas} = createRequire(import.meta.url)('../layout.js');

// A snapshot: `nodes` are [number, value, next, prev] with optional flags
// ({step, deleted, lost, prevMismatch, name}); `chain` lists the numbers
// from HEAD; pointers are numbers or null.
function snapshot({nodes, chain, head = null, tail = null, temp = null, chainLeftOut = 0, undrawn = {}}) {
    const byNumber = new Map(nodes.map(([number, value, next, prev, flags = {}]) => [number, {
        number, value, name: flags.name ?? `[${value}]`, next, prev, step: flags.step ?? null,
        deleted: flags.deleted ?? false, lost: flags.lost ?? false, prevMismatch: flags.prevMismatch ?? false,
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
        nodes: [[1, 5, 2, null, {step: 0, name: '[5#1]'}], [2, 5, null, 1, {step: 1, name: '[5#2]'}]],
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

const box = (shapes, name) => shapes.kotak.find((k) => k.nama === name);

test('a node being linked in stands above the gap it will fill', () => {
    // Before 7, its next.
    let shapes = tata(fixtures['kiri 3 on 7, 40: 7.prev written, HEAD not moved yet'], null, 1000);
    let [node, next] = [box(shapes, '[3]'), box(shapes, '[7]')];
    assert.ok(node.y + node.h < next.y, 'above');
    const centre = (k) => k.x + k.w / 2;
    assert.ok(centre(node) > next.x - 64 && centre(node) < next.x, 'over the gap before 7');
    // After 12, its prev.
    shapes = tata(fixtures['kanan 22 on 7, 40, 12: its prev written, not linked in yet'], null, 1000);
    [node, next] = [box(shapes, '[22]'), box(shapes, '[12]')];
    assert.ok(node.y + node.h < next.y, 'above');
    assert.ok(centre(node) > next.x + next.w && centre(node) < next.x + next.w + 64, 'over the gap after 12');
    assert.equal(node.hilang, false);
});

// A node linked to nothing yet stands, from its first step, above the gap
// the trace says it ends in: after the last node for kanan, before HEAD's
// for kiri; without that, above the start.
test('a new node linked to nothing yet stands above the gap it ends in', () => {
    const daftar = fixtures['a new node that nothing points at yet'];
    const centre = (k) => k.x + k.w / 2;
    let shapes = tata(daftar, null, 1000, new Map([[3, {sebelum: 2, sesudah: null}]]));
    let [node, last] = [box(shapes, '[9]'), box(shapes, '[40]')];
    assert.ok(node.y + node.h < last.y, 'above');
    assert.ok(centre(node) > last.x + last.w && centre(node) < last.x + last.w + 64, 'over the gap after 40');
    shapes = tata(daftar, null, 1000, new Map([[3, {sebelum: null, sesudah: 1}]]));
    [node, last] = [box(shapes, '[9]'), box(shapes, '[7]')];
    assert.ok(centre(node) < last.x, 'over the gap before HEAD\'s node');
    shapes = tata(daftar, null, 1000);
    assert.ok(box(shapes, '[9]').x < box(shapes, '[7]').x + box(shapes, '[7]').w, 'above the start');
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
