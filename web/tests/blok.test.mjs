// The blocks of the list's code (web/blok.js) under node, read from a small
// module written here byte by byte: each block's guard, worked out from
// constants through locals as unoptimised code does, and the offsets of the
// calls the recorder hears of, in order: a call into a function that tells
// of its entry, the instrumentation's call before a store; not a call into
// a function that does not tell.
//
//   node --test blok.test.mjs

import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

const Blok = createRequire(import.meta.url)('../blok.js');

const uleb = (n) => {
    const out = [];
    do {
        let byte = n & 0x7f;
        n >>>= 7;
        if (n !== 0) byte |= 0x80;
        out.push(byte);
    } while (n !== 0);
    return out;
};
const sleb = (n) => {
    const out = [];
    for (;;) {
        const byte = n & 0x7f;
        n >>= 7;
        if ((n === 0 && !(byte & 0x40)) || (n === -1 && byte & 0x40)) return [...out, byte];
        out.push(byte | 0x80);
    }
};
const name = (text) => [...uleb(text.length), ...new TextEncoder().encode(text)];
const section = (id, bytes) => [id, ...uleb(bytes.length), ...bytes];
const vec = (items) => [...uleb(items.length), ...items.flat()];

// Functions: the instrumentation's three, a function that tells of its
// entry, one that does not, and the list's, whose body is `list` (an array
// of instructions, each an array of bytes; a string marks the place of the
// next instruction by that name).
function module(list) {
    const names = ['__sanitizer_cov_trace_pc_guard', '__cyg_profile_func_enter', '__sanitizer_cov_store4',
        'Link::operator Node*() const', 'std::ostream::put', 'insertKANAN(int)'];
    const bodies = [[0x0b], [0x0b], [0x0b], [0x10, 1, 0x0b], [0x0b]];
    const marks = {};
    let code = [];
    for (const item of list) {
        if (typeof item === 'string') marks[item] = code.length;
        else code = [...code, ...item];
    }
    const listBody = [...vec([[3, 0x7f]]), ...code, 0x0b];  // three i32 locals
    const allBodies = [...bodies.map((b) => [0, ...b]), listBody];
    const header = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0];
    const types = section(1, vec([[0x60, 0, 0]]));  // () -> ()
    const functions = section(3, vec(names.map(() => [0])));
    const before = header.length + types.length + functions.length;
    const codeSection = section(10, vec(allBodies.map((b) => [...uleb(b.length), ...b])));
    // Where the list's body's code starts in the module.
    const codeStart = before + 1 + uleb(codeSection.length - 1 - uleb(codeSection.length).length).length +
        uleb(allBodies.length).length + allBodies.slice(0, -1).reduce((n, b) => n + uleb(b.length).length + b.length, 0) +
        uleb(listBody.length).length + vec([[3, 0x7f]]).length;
    const nameSection = section(0, [...name('name'), 1, ...uleb(vec(names.map((n, i) => [...uleb(i), ...name(n)])).length),
        ...vec(names.map((n, i) => [...uleb(i), ...name(n)]))]);
    const bytes = new Uint8Array([...header, ...types, ...functions, ...codeSection, ...nameSection]);
    return {bytes, at: (mark) => codeStart + marks[mark]};
}

const i32 = (n) => [0x41, ...sleb(n)];
const call = (f) => [0x10, ...uleb(f)];
const localSet = (i) => [0x21, i];
const localGet = (i) => [0x20, i];

test('reads each block\'s guard and the calls of it the recorder hears of', () => {
    const {bytes, at} = module([
        // The first block: its guard straight from a constant.
        i32(23808), localSet(0), localGet(0), 'guard1', call(0),
        'enters', call(3),                      // tells of its entry: heard
        call(4),                                // does not: not heard
        i32(8), localSet(1), localGet(1), 'stores', call(2),
        [0x20, 1, 0x28, 2, 12, 0x1a],           // i32.load offset 12, drop
        // The second: its guard a base and an offset, added.
        i32(23808), localSet(0), i32(4), localSet(1), localGet(0), localGet(1), [0x6a], localSet(2), localGet(2),
        'guard2', call(0),
        [0x02, 0x40], [0x06, 0x40], 'inTry', call(3), [0x18, 0], [0x0b],  // block, try ... delegate, end
    ]);
    assert.deepEqual(Blok.baca(bytes), [
        [23808, at('guard1'), at('enters'), at('stores')],
        [23812, at('guard2'), at('inTry')],
    ]);
});

test('finds no block in a module without the guards\' function', () => {
    const {bytes} = module([i32(23808), call(0), call(3)]);
    // The guards' function renamed: X for its first letter.
    const at = new TextDecoder('latin1').decode(bytes).indexOf('__sanitizer_cov_trace_pc_guard');
    bytes[at] = 'X'.charCodeAt(0);
    assert.deepEqual(Blok.baca(bytes), []);
});
