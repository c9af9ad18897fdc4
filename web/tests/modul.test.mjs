// The workshop's explorer module, built as the workshop builds it, run in
// node under WASI: the exception runtime it carries (bengkel/modul/), and a
// list compiled traced by the workshop's compiler and linked with the
// recorder's archive that the bengkel preset makes (bengkel/perekam.mjs),
// with its lines and variables read from its DWARF (dwarf.js).
//
//   node --test modul.test.mjs
//   ANTRIAN_BENGKEL_ARSIP=path/to/jelajah.a   the archive (default: build/bengkel's),
//                                             the precompiled headers beside it

import assert from 'node:assert/strict';
import {readFileSync, readdirSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {WASI} from 'node:wasi';
import {test} from 'node:test';

const here = path.dirname(fileURLToPath(import.meta.url));
const project = path.join(here, '../..');
const archivePath = path.resolve(process.env.ANTRIAN_BENGKEL_ARSIP ??
                                 path.join(project, 'build/bengkel/jelajah.a'));
const {commands} = await import(path.join(project, 'web/bengkel/node_modules/@yowasp/clang/gen/bundle.js'));
const read = (file) => readFileSync(path.join(project, file), 'utf8');
const require = createRequire(import.meta.url);
const Rakit = require('../bengkel/rakit.js');
const Dwarf = require('../dwarf.js');
const Blok = require('../blok.js');
const Kode = require('../code.js');

// Runs the compiler's `command`; its messages are printed, so that a
// failure says why.
const messages = {
    stdout: (b) => b && process.stdout.write(b),
    stderr: (b) => b && process.stderr.write(b),
    fetchProgress: () => {},
};
const run = (command, args, files) => commands[command](args, files, messages);
// Loaded once, quietly: a run with no arguments.
await commands['clang++'](null, {}, {fetchProgress: () => {}});

// A fresh WASI instance of `wasm`, its standard output kept in `output`.
async function instantiate(wasm, imports = {}) {
    const wasi = new WASI({version: 'preview1', returnOnExit: true});
    const {instance} = await WebAssembly.instantiate(wasm, {wasi_snapshot_preview1: wasi.wasiImport, ...imports});
    return {wasi, instance};
}

test('the exception runtime throws, catches by type, rethrows and frees', async () => {
    const built = await run('clang++', [
        '-std=c++17', '-O2', '-fwasm-exceptions', '-Isrc', 'exceptions_test.cpp', 'modul/pengecualian.cpp',
        'modul/modul.S', '-o', 'exceptions_test.wasm',
    ], {
        src: {dwarf: {'reader.h': read('src/dwarf/reader.h')}},
        'exceptions_test.cpp': read('web/tests/exceptions_test.cpp'),
        modul: {
            'pengecualian.cpp': read('web/bengkel/modul/pengecualian.cpp'),
            'modul.S': read('web/bengkel/modul/modul.S'),
        },
    });
    const {wasi, instance} = await instantiate(built['exceptions_test.wasm']);
    assert.equal(wasi.start(instance), 0, 'a case failed (see its line above)');
});

// The places of the list's code on a stack trace of V8's (node's): each
// WebAssembly frame names its byte offset in the module. A witness of the
// places the module names itself (web/blok.js), which need none.
const tempatDiTumpukan = (tumpukan, tabel) => [...String(tumpukan).matchAll(/wasm-function\[\d+\]:0x([0-9a-f]+)/g)]
    .map((cocok) => parseInt(cocok[1], 16)).filter((tempat) => Kode.baris(tempat, tabel) > 0);

// The learner's list.cpp, built as the worker builds it (rakit.js), its
// lines and variables read as the worker reads them (dwarf.js), its blocks
// as the worker reads them (blok.js), and handed in as the page hands them:
// jalankan(line) answers as explorer::Page::run does, each step with its
// lines (code.js's Kode.letak) as `letak`. Each place the module asks for is
// checked against the stack trace: `bedanya` lists those that no frame of
// the list's code on the stack names.
async function explorerOf(listCpp) {
    const kepala = Object.fromEntries(Rakit.KEPALA.map((file) => [file, read(file)]));
    const prakompilasi = Rakit.denganPrakompilasi(Object.fromEntries(Object.keys(Rakit.PRAKOMPILASI).map((name) =>
        [name, readFileSync(path.join(path.dirname(archivePath), name))])));
    const ir = [];
    await commands['clang++'](Rakit.KOMPILASI_IR, Rakit.berkas(listCpp, read('src/list.h'), kepala, prakompilasi),
                              {...messages, stdout: (b) => b && ir.push(b)});
    const compiled = await run('clang++', Rakit.KOMPILASI_KODE, {'list.ll': Rakit.keIR(Buffer.concat(ir))});
    const linked = await run('clang++', Rakit.TAUTAN,
                             {'list.o': compiled['list.o'], 'jelajah.a': readFileSync(archivePath)});
    const wasm = linked['jelajah.wasm'];
    const {tabel, fungsi} = Dwarf.baca(wasm, Rakit.apakahList);
    const blok = Blok.baca(wasm);
    const bedanya = [];
    const {wasi, instance} = await instantiate(wasm, {
        antrian: {
            tempatBlok: (penjaga, panggilan) => {
                const tempat = Kode.tempatBlok(penjaga, panggilan, blok);
                const batas = Error.stackTraceLimit;
                Error.stackTraceLimit = 64;
                const diTumpukan = tempatDiTumpukan(new Error().stack, tabel);
                Error.stackTraceLimit = batas;
                if (!diTumpukan.includes(tempat)) {
                    bedanya.push(`baris ${Kode.baris(tempat, tabel)} (blok ${penjaga}, panggilan ${panggilan}), ` +
                                 `di tumpukan baris ${diTumpukan.map((t) => Kode.baris(t, tabel)).join(', ')}`);
                }
                return tempat;
            },
            barisKode: (tempat) => Kode.baris(tempat, tabel),
        },
    });
    wasi.initialize(instance);
    const m = instance.exports;
    const text = (at) => {
        const bytes = new Uint8Array(m.memory.buffer);
        let end = at;
        while (bytes[end] !== 0) ++end;
        return new TextDecoder().decode(bytes.subarray(at, end));
    };
    const withString = (string, call) => {
        const bytes = new TextEncoder().encode(string);
        const at = m.malloc(bytes.length + 1);
        new Uint8Array(m.memory.buffer).set([...bytes, 0], at);
        const result = call(at);
        m.free(at);
        return result;
    };
    for (const [begin, end, variables] of fungsi) {
        for (const [name, offset, kind, size, firstLine, lastLine] of variables) {
            withString(name, (at) => m.kenalVariabel(begin, end, offset, kind, size, firstLine, lastLine, at));
        }
    }
    const jalankan = (line) => {
        const answer = JSON.parse(withString(line, (at) => text(m.jalankan(at))));
        for (const step of answer.trace?.steps ?? []) step.letak = Kode.letak(step.lines);
        return answer;
    };
    return {jalankan, fungsi, bedanya};
}

test('src/list.cpp runs traced: its variables, the steps of an append at their lines, its output', async () => {
    const {jalankan, fungsi, bedanya} = await explorerOf(read('src/list.cpp'));
    // The variables of each function, by name, kind and size: std::int32_t
    // is a signed integer, the flag a bool, the walking pointer a Node*.
    assert.deepEqual(fungsi.map(([, , variables]) => variables.map(([name, , kind, size]) => [name, kind, size])), [
        [['value', 1, 4], ['last', 0, 4]], [['value', 1, 4]], [['node', 0, 4], ['released', 0, 4]],
        [['node', 0, 4]], [], [['value', 1, 4], ['langkah', 1, 4], ['ketemu', 3, 1], ['node', 0, 4]],
    ]);
    for (const line of ['kanan 40', 'jejak']) jalankan(line);
    // Each step at its own line, the list's own pointer `last` among them.
    const append = jalankan('kanan 12');
    assert.deepEqual(append.trace.steps.map((s) => [s.text, Kode.dataBaris(s.letak)]), [
        ['value = 12', '23'], ['node baru [12]', '24'], ['temp = [12]', '24'], ['last = [40]', '35'],
        ['baca [40].next: /', '36'], ['[12].prev = [40]', '40'], ['[40].next = [12]', '41'],
        ['TAIL = [12]', '42'],
    ]);
    const last = append.trace.steps.at(-1).list;
    assert.deepEqual(last.chain.map((n) => n.value), [40, 12]);
    assert.equal(last.tail.value, 12);
    jalankan('kiri 7');
    assert.equal(jalankan('tampil').output, 'Tampilan Antrian \n7  40  12     Head : 7 dan Tail : 12\n');
    assert.equal(jalankan('cari 12').output, 'Data : 12 Lokasi 2 langkah didepan HEAD\n');
    assert.equal(jalankan('cari 99').output, '99  Tidak ditemukan dalam Antrian \n');
    // Every place the module named itself is one the stack trace names.
    jalankan('hapus');
    assert.deepEqual(bedanya, []);
});

test('a list that never moves on is stopped at its line, again and again, and the module goes on', async () => {
    const {jalankan} = await explorerOf(read('tests/learner/list_never_moves_on.cpp'));
    for (const line of ['kanan 40', 'kanan 12']) jalankan(line);
    const stop = 'cariDLL(5) dihentikan: jalannya melewati node yang sama lagi, 99 kali membaca untuk 2 node' +
                 '   (baris 74)';
    for (let i = 0; i < 3; ++i) assert.equal(Kode.sebutGalat(jalankan('cari 5').stop), stop);
    assert.equal(jalankan('kanan 3').refusal, '');
    assert.match(jalankan('cari 5').stop.text, /^cariDLL\(5\) dihentikan: /);
});

// A local of a loop lives in the loop: drawn at the steps inside it, and
// gone at the first step after it, however close that step stands. Here a
// `for` of one line (its local's block ends on that line) right above a
// step, in insertKANAN; and list_scopes.cpp's clear(), whose `while` body's
// local is followed by a step on the line after its closing brace.
test('a local of a loop is gone at the first step after the loop', async () => {
    const list = read('tests/learner/list_scopes.cpp')
        .replace(/void insertKANAN\(std::int32_t value\) \{[\s\S]*?\n\}\n/, `void insertKANAN(std::int32_t value) {
    temp = new Node{value, nullptr, nullptr};
    if (HEAD == nullptr) {
        HEAD = temp;
        TAIL = temp;
        return;
    }
    for (Node* p = HEAD; p != nullptr; p = p->next) TAIL = p;
    TAIL->next = temp;
    temp->prev = TAIL;
    TAIL = temp;
}
`);
    assert.match(list, /TAIL = p;/);
    const {jalankan} = await explorerOf(list);
    for (const line of ['kanan 40', 'kanan 12', 'jejak']) jalankan(line);
    const localsAt = (answer) => answer.trace.steps.map((s) => [s.text, (s.list.locals ?? []).map((l) => l.name)]);
    // The last step in the loop still has it; the first after, not.
    const around = (steps, first, local) => {
        const after = steps.findIndex(([text]) => text.startsWith(first));
        assert.ok(after > 0, JSON.stringify(steps));
        assert.ok(steps[after - 1][1].includes(local), JSON.stringify(steps[after - 1]));
        assert.deepEqual(steps[after][1].filter((name) => name === local), [], JSON.stringify(steps[after]));
    };
    around(localsAt(jalankan('kanan 5')), '[12].next = [5]', 'p');
    around(localsAt(jalankan('hapus')), 'TAIL = /', 'hapus');
});

// Each learner's list of tests/learner, run with its script there, says
// what the console's explorer says of it in the walk build (<Name>.walk.out):
// each step at its line, the nodes lost, each fault and stop, the output,
// in that order, and every place the module named itself is one the stack
// trace names. The console wraps long lines and leaves out the middle of a
// long trace, so the texts are compared with their runs of blanks folded to
// one, and the steps it leaves out are skipped.
test('each learner\'s list runs as the console runs it', async (t) => {
    const learner = path.join(project, 'tests/learner');
    const fold = (text) => text.replace(/\s+/g, ' ').trim();
    for (const script of readdirSync(learner).filter((file) => file.endsWith('.in'))) {
        const name = script.slice(0, -'.in'.length);
        // DoubleDelete: list_double_delete.cpp
        const file = `list${name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`)}.cpp`;
        await t.test(name, async () => {
            const printed = fold(readFileSync(path.join(learner, `${name}.walk.out`), 'utf8'));
            const leftOut = [...printed.matchAll(/\.\.\. (\d+) tahap tidak ditampilkan \.\.\. (\d+)\./g)]
                .map(([, count, next]) => [Number(next) - Number(count), Number(next)]);
            const shown = (number) => !leftOut.some(([from, to]) => number >= from && number < to);
            const {jalankan, bedanya} = await explorerOf(readFileSync(path.join(learner, file), 'utf8'));
            let at = 0;
            const says = (text) => {
                const folded = fold(text);
                const found = printed.indexOf(folded, at);
                assert.ok(found >= 0, `not in ${name}.walk.out from ${at}: ${folded}`);
                at = found + folded.length;
            };
            for (const line of readFileSync(path.join(learner, script), 'utf8').split('\n').filter(Boolean)) {
                const answer = jalankan(line);
                if (answer.refusal) says(answer.refusal);
                if (answer.output.trim()) says(answer.output);
                answer.trace?.steps.forEach((step, i) => {
                    const where = Kode.teksBaris(step.letak);
                    if (shown(i + 1)) says(`${i + 1}. ${step.text}${where ? `   (${where})` : ''}`);
                });
                for (const step of answer.lastSteps) says(Kode.sebutLangkah(step));
                for (const node of answer.trace?.lost ?? []) says(`! node ${node} tidak terjangkau lagi dari HEAD`);
                for (const fault of [...answer.faults, ...(answer.stop ? [answer.stop] : [])]) says(`! ${Kode.sebutGalat(fault)}`);
            }
            assert.deepEqual(bedanya, [], 'places the stack trace does not name');
        });
    }
});
