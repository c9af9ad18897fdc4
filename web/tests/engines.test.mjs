// The page and the workshop in the three engines a learner may have
// (engines.mjs: Chromium, Firefox, WebKit), each opened from disk and served
// over HTTP: one scenario each, which covers the commands, stepping, the
// lines of the code, the list's own pointers and Variabel, the help, a
// question of Tebak, and in the workshop the compiler and Jelajah, then a
// learner's list that the recorder must stop in each way it can (a loop and
// a recursion that never end, a walk that goes round a circle) and that
// throws and catches an exception of its own (list_berhenti.cpp). Every
// engine must give what Chromium gives, and that what the console gives.
// The rest of what the pages do is tested in Chromium alone (page.test.mjs,
// bengkel.test.mjs).
//
//   ANTRIAN_ENGINES_TEST=page|bengkel   which page (both by default)
//   ANTRIAN_PAGE, ANTRIAN_BENGKEL       the pages (default: the builds')
//   ANTRIAN_ENGINES=Firefox,WebKit      the engines (default: all three)
//
// The times on the clock are printed, never bounded.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {engines, serve} from './engines.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pages = {
    page: path.resolve(process.env.ANTRIAN_PAGE ?? path.join(here, '../../build/web/antrian.html')),
    bengkel: path.resolve(process.env.ANTRIAN_BENGKEL ??
                          path.join(here, '../../build/bengkel/bengkel/bengkel.html')),
};
const berhenti = readFileSync(path.join(here, 'list_berhenti.cpp'), 'utf8');
const listCpp = readFileSync(path.join(here, '../../src/list.cpp'), 'utf8');
const which = (process.env.ANTRIAN_ENGINES_TEST ?? 'page,bengkel').split(',');
const engineNames = (process.env.ANTRIAN_ENGINES ?? Object.keys(engines).join(',')).split(',');

const notBusy = () => document.documentElement.dataset.siapMs !== undefined &&
    document.documentElement.dataset.sibuk === undefined;

// Types each line as a command, waiting for its answer.
async function run(tab, ...lines) {
    for (const line of lines) {
        await tab.type('#perintah', line);
        await tab.waitFor(notBusy);
    }
}

// What the explorer shows now: the steps with their lines, the step shown,
// the code's marked line, the pointers drawn and Variabel.
const shown = () => ({
    current: document.querySelector('#jejak [aria-current="step"]')?.textContent ?? null,
    marked: [...document.querySelectorAll('#baris-kode [aria-current="true"]')].map((li) => li.dataset.line),
    pointers: Object.fromEntries([...document.querySelectorAll('#gambar [data-pointer]')]
        .map((p) => [p.dataset.pointer, p.dataset.to])),
    variables: [...document.querySelectorAll('#variabel [data-var]')].map((v) => v.textContent),
});
const steps = () => [...document.querySelectorAll('#jejak li')].map((li) => `${li.textContent} @${li.dataset.line}`);
const lastOutput = () => document.querySelector('#keluaran > :last-child')?.textContent ?? '';

const kanan12 = ['value = 12 @23', 'node baru [12] @24', 'temp = [12] @24', 'last = [7] @35',
    'baca [7].next: [40] @36', 'last = [7].next: [40] @37', 'baca [40].next: / @36',
    '[12].prev = [40] @40', '[40].next = [12] @41', 'TAIL = [12] @42'];
const cari40 = ['value = 40 @85', 'langkah = 0 @86', 'ketemu = false @87', 'node = [7] @93',
    '[7].data == 40 ? tidak @94', 'langkah = 1 @104', 'node = [7].next: [40] @93',
    '[40].data == 40 ? ya @94', 'ketemu = true @95'];

// The explorer's scenario, in the page or in Jelajah's frame: what it saw,
// to be compared between engines. Checks what must hold in each.
async function explore(tab) {
    await tab.waitFor(notBusy, null, 120000);
    const seen = {};
    await run(tab, 'kanan 7', 'kanan 40', 'jejak', 'kanan 12');
    seen.kanan = await tab.evaluate(steps);
    assert.deepEqual(seen.kanan, kanan12);
    seen.last = await tab.evaluate(shown);
    assert.equal(seen.last.current, 'TAIL = [12]');
    assert.deepEqual(seen.last.marked, ['42']);
    // Back two steps with Mundur, forward one with Maju: the marked line
    // follows.
    await tab.click('#mundur');
    await tab.click('#mundur');
    await tab.click('#maju');
    seen.stepped = await tab.evaluate(shown);
    assert.equal(seen.stepped.current, '[40].next = [12]');
    assert.deepEqual(seen.stepped.marked, ['41']);
    // insertKANAN's own pointer, drawn at its step.
    await tab.click('#jejak li:nth-child(6)');
    seen.walking = await tab.evaluate(shown);
    assert.equal(seen.walking.current, 'last = [7].next: [40]');
    assert.ok('last' in seen.walking.pointers, JSON.stringify(seen.walking.pointers));

    await run(tab, 'cari 40');
    seen.cari = await tab.evaluate(steps);
    assert.deepEqual(seen.cari, cari40);
    seen.found = await tab.evaluate(shown);
    assert.deepEqual(seen.found.variables, ['value = 40', 'langkah = 1', 'ketemu = true']);
    seen.output = await tab.evaluate(lastOutput);
    assert.match(seen.output, /Data : 40/);

    // The help opens, and Escape (or, where no key can be pressed, Tutup)
    // closes it.
    await tab.click('button[data-perintah="bantuan"]');
    await tab.waitFor(() => document.querySelector('#bantuan').open);
    if (tab.keyboard) await tab.press('#tutup-bantuan', 'Escape');
    else await tab.click('#tutup-bantuan');
    await tab.waitFor(() => !document.querySelector('#bantuan').open);
    await run(tab, 'tampil');
    seen.tampil = await tab.evaluate(lastOutput);
    assert.equal(seen.tampil, 'Tampilan Antrian \n7  40  12     Head : 7 dan Tail : 12');

    // Tebak: the next step of kiri 5 asked, answered, and said wrong or
    // right; nothing ahead listed.
    await tab.click('#tebak');
    await run(tab, 'kiri 5');
    await tab.click('#maju');
    seen.tebak = await tab.evaluate(() => ({
        question: document.querySelector('#tanya').textContent,
        choices: [...document.querySelectorAll('#pilihan button')].map((b) => b.textContent),
        listed: document.querySelectorAll('#jejak li').length,
    }));
    assert.equal(seen.tebak.question, 'Tahap 2: Node baru mana yang dibuat?');
    assert.equal(seen.tebak.listed, 1);
    await tab.click('#pilihan button');
    seen.verdict = await tab.evaluate(() => document.querySelector('#hasil-tebak').textContent);
    assert.match(seen.verdict, /^(Benar|Salah): /);
    await tab.click('#tebak');
    return seen;
}

// What the explorer said of its last command: each entry of Keluaran after
// the command's own line.
const answer = () => {
    const entries = [...document.querySelectorAll('#keluaran > *')];
    return entries.slice(entries.findLastIndex((e) => e.classList.contains('baris')) + 1)
        .map((e) => e.textContent);
};

// Puts `text` in the workshop's editor, as a learner pasting it.
const write = (tab, text) => tab.evaluate((t) => {
    const kode = document.querySelector('#kode');
    kode.value = t;
    kode.dispatchEvent(new Event('input'));
}, text);

// Compiles `text` in the workshop; once the new Jelajah is there, goes into
// its frame.
async function compile(tab, text) {
    await write(tab, text);
    await tab.evaluate(() => {
        document.querySelector('#bingkai').dataset.lama = '';
    });
    await tab.click('#kompilasi');
    await tab.waitFor(() => document.querySelector('#bingkai').dataset.lama === undefined &&
                      !document.querySelector('#kompilasi').disabled, null, 600000);
    await tab.enter('#bingkai');
    await tab.waitFor(notBusy, null, 120000);
}

// In Jelajah, a list whose operations the recorder stops, each in its own
// way, and whose search throws and catches: what it said of each command.
// Each stop names its line, and the explorer goes on taking commands.
async function stops(tab) {
    const said = {};
    for (const line of ['kanan 1', 'kanan 2', 'cari 7', 'tampil', 'kiri 3', 'kanan 4', 'hapus', 'cari 2']) {
        await run(tab, line);
        said[line] = await tab.evaluate(answer);
    }
    assert.deepEqual(said['cari 7'], ['7  Tidak ditemukan dalam Antrian ']);
    // (Between its output and the stop, the last steps before it.)
    assert.equal(said.tampil[0], 'Tampilan Antrian ');
    assert.match(said.tampil[1], /^tahap terakhir sebelum dihentikan:\n {2}i = -\d+ {3}\(baris 59\)\n/);
    assert.equal(said.tampil.at(-1),
                 '! tampil() dihentikan: berjalan terus tanpa selesai, 3529 blok kode dijalankan untuk 2 node   (baris 60)');
    assert.match(said['kanan 4'].at(-1),
                 /^! insertKANAN\(4\) dihentikan: jalannya melewati node yang sama lagi, .* \(baris 25\)$/);
    assert.match(said.hapus.at(-1), /^! clear\(\) dihentikan: .* \(baris 42, rekursi dari baris 44\)$/);
    assert.deepEqual(said['cari 2'], ['Data : 2 Lokasi 2 langkah didepan HEAD']);
    assert.equal(await tab.evaluate(() => document.querySelector('#perintah').disabled), false);
    return said;
}

// The workshop: its compiler loads, compiles src/list.cpp with no message,
// and Jelajah runs the scenario; then the list that the recorder stops.
// The editor is given src/list.cpp back at the end.
async function workshop(tab) {
    const started = Date.now();
    await tab.waitFor(() => !document.querySelector('#kompilasi').disabled, null, 600000);
    const loaded = Date.now() - started;
    await tab.click('#kompilasi');
    await tab.waitFor(() => !document.querySelector('#bingkai').hidden &&
                      !document.querySelector('#kompilasi').disabled, null, 600000);
    const summary = await tab.evaluate(() => document.querySelector('#pesan p')?.textContent ?? '');
    assert.match(summary, /^Berhasil dikompilasi, tanpa pesan\./);
    const compiled = Date.now() - started - loaded;
    await tab.enter('#bingkai');
    const seen = await explore(tab);
    assert.deepEqual(await tab.errors(), [], 'Jelajah showed an error');
    await tab.leave();
    await compile(tab, berhenti);
    seen.stops = await stops(tab);
    assert.deepEqual(await tab.errors(), [], 'Jelajah showed an error');
    await tab.leave();
    await write(tab, listCpp);
    return {seen, loaded, compiled};
}

for (const name of which) {
    const file = pages[name];
    let reference = null;  // what Chromium saw, from disk
    for (const engine of engineNames) {
        test(`${name === 'page' ? 'the page' : 'the workshop'} in ${engine}, from disk and over HTTP`,
            {timeout: 1800000}, async (t) => {
                const {tab, version} = await engines[engine]();
                const server = await serve(path.dirname(file));
                try {
                    t.diagnostic(version);
                    for (const [way, url] of [['file', pathToFileURL(file).href],
                        ['http', server.url + path.basename(file)]]) {
                        const started = Date.now();
                        await tab.goto(url);
                        let seen;
                        if (name === 'page') {
                            seen = await explore(tab);
                        } else {
                            const w = await workshop(tab);
                            seen = w.seen;
                            t.diagnostic(`${way}: the compiler ready in ${w.loaded} ms, compiled in ${w.compiled} ms`);
                        }
                        t.diagnostic(`${way}: ${Date.now() - started} ms`);
                        assert.deepEqual(await tab.errors(), [], `the page showed an error (${way})`);
                        reference ??= seen;
                        assert.deepEqual(seen, reference, `${engine} (${way}) differs from ${engineNames[0]}`);
                    }
                } finally {
                    server.close();
                    await tab.close();
                }
            });
    }
}
