// The workshop page, build/bengkel/bengkel/bengkel.html, in Debian's
// Chromium, headless, driven by playwright-core. It is opened from disk;
// every request for anything outside its folder is refused and counted, and
// the test ends by checking that there were none, and no error on the page.
// The compiler loads once, so the cases share one page, in order.
//
//   node --test bengkel.test.mjs
//   ANTRIAN_BENGKEL=path/to/bengkel.html   the page (default: build/bengkel's)
//   CHROMIUM                               as in browser.mjs
//
// The times on the clock are printed, never bounded: under load the first
// compile alone may take tens of seconds.

import assert from 'node:assert/strict';
import {readFileSync, readdirSync, statSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {after, before, test} from 'node:test';

import {guardedPage, launch, run} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pagePath = path.resolve(process.env.ANTRIAN_BENGKEL ??
                              path.join(here, '../../build/bengkel/bengkel/bengkel.html'));
const folder = path.dirname(pagePath);
const listCpp = readFileSync(path.join(here, '../../src/list.cpp'), 'utf8');
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

function sizeOf(directory) {
    return readdirSync(directory).reduce((sum, name) => {
        const file = path.join(directory, name);
        return sum + (statSync(file).isDirectory() ? sizeOf(file) : statSync(file).size);
    }, 0);
}

test('the folder weighs at most 60 MB', () => {
    assert.ok(sizeOf(folder) <= 60 * 1024 * 1024, `${sizeOf(folder)} bytes`);
});

test('says so where a file of the compiler is missing, and keeps Kompilasi off', async () => {
    const context = await browser.newContext();
    try {
        await context.route('**/kompilator/llvm-resources.tar.js', (route) => route.abort());
        const page = await context.newPage();
        await page.goto(pathToFileURL(pagePath).href);
        await page.getByRole('status').filter({hasText: 'Kompilator tidak lengkap'}).waitFor();
        assert.match(await page.getByRole('region', {name: 'Pesan'}).textContent(),
                     /kompilator\/llvm-resources\.tar\.js tidak ada/);
        assert.equal(await page.getByRole('button', {name: 'Kompilasi'}).isDisabled(), true);
    } finally {
        await context.close();
    }
});

test('compiles list.cpp in the browser, names each message\'s line and goes to it, and keeps the file', async (t) => {
    const context = await browser.newContext({viewport: {width: 1366, height: 768}, acceptDownloads: true});
    const folderUrl = pathToFileURL(folder).href + '/';
    const {page, outside, errors} = await guardedPage(context, (url) => url.startsWith(folderUrl));
    page.on('dialog', (dialog) => dialog.accept());

    const editor = page.getByRole('textbox', {name: 'list.cpp'});
    const compile = page.getByRole('button', {name: 'Kompilasi'});
    const messages = page.getByRole('region', {name: 'Pesan'});
    const ready = async () => {
        await compile.and(page.locator(':enabled')).waitFor({timeout: 300000});
    };
    // Types `text` in place of the editor's contents, as a learner would
    // paste it.
    const write = async (text) => {
        await editor.fill(text);
    };
    // Compiles and waits for the answer; returns the summary and the
    // messages as [data-jenis, data-baris, the message's first line].
    const compiled = async () => {
        const started = Date.now();
        await compile.click();
        await ready();
        t.diagnostic(`compiled in ${Date.now() - started} ms`);
        const summary = await messages.locator('p').first().textContent();
        const items = await messages.locator('li').evaluateAll((all) =>
            all.map((li) => [li.dataset.jenis, li.dataset.baris, li.querySelector('.judul').textContent]));
        return {summary, items};
    };
    const lineOf = (text, needle) => text.split('\n').findIndex((line) => line.includes(needle)) + 1;

    const started = Date.now();
    await page.goto(pathToFileURL(pagePath).href);
    await ready();
    t.diagnostic(`the compiler was ready ${Date.now() - started} ms after the page was opened`);
    assert.equal(await editor.inputValue(), listCpp);

    await t.test('src/list.cpp compiles with no message', async () => {
        const {summary, items} = await compiled();
        assert.match(summary, /^Berhasil dikompilasi, tanpa pesan\./);
        assert.deepEqual(items, []);
    });

    // The explorer's page, in its frame, once its module is ready.
    const explorer = async () => {
        await page.frameLocator('#bingkai').locator('html[data-siap-ms]').waitFor({timeout: 60000});
        t.diagnostic(`built to run traced in ${await page.evaluate(() => document.documentElement.dataset.jelajahMs)} ms`);
        return (await page.locator('#bingkai').elementHandle()).contentFrame();
    };
    const lastOutput = (frame) => frame.locator('#keluaran > *').last().textContent();

    await t.test('the list compiled runs in the explorer, each step at its own line of list.cpp', async () => {
        const frame = await explorer();
        await run(frame, 'kanan 40', 'jejak', 'kanan 12');
        const steps = await frame.locator('#jejak li').evaluateAll((all) =>
            all.map((li) => [li.textContent, li.dataset.line]));
        assert.deepEqual(steps, [
            ['value = 12', '23'], ['node baru [12]', '24'], ['temp = [12]', '24'], ['last = [40]', '35'],
            ['baca [40].next: /', '36'], ['[12].prev = [40]', '40'], ['[40].next = [12]', '41'],
            ['TAIL = [12]', '42'],
        ]);
        await run(frame, 'tampil');
        assert.equal(await lastOutput(frame), 'Tampilan Antrian \n40  12     Head : 40 dan Tail : 12');
    });

    await t.test('a learner\'s loop that never moves on is stopped at its own line', async () => {
        const learner = readFileSync(path.join(here, '../../tests/learner/list_never_moves_on.cpp'), 'utf8');
        await write(learner);
        const {summary} = await compiled();
        assert.match(summary, /^Berhasil dikompilasi/);
        const frame = await explorer();
        await run(frame, 'kanan 40', 'kanan 12', 'cari 5');
        assert.equal(await lastOutput(frame), '! cariDLL(5) dihentikan: jalannya melewati node yang sama lagi, ' +
                     `99 kali membaca untuk 2 node   (baris ${lineOf(learner, 'bantu->data != value')})`);
        await write(listCpp);
    });

    await t.test('a node read after its delete is said so, in the step\'s words and at its line', async () => {
        const learner = readFileSync(path.join(here, '../../tests/learner/list_reads_after_delete.cpp'), 'utf8');
        await write(learner);
        assert.match((await compiled()).summary, /^Berhasil dikompilasi/);
        const frame = await explorer();
        await run(frame, 'kanan 40', 'kanan 12', 'jejak', 'hapus');
        const line = lineOf(learner, 'temp->next;');
        assert.equal(await lastOutput(frame), `! node [12] dipakai setelah dihapus   (baris ${line})`);
        await frame.locator('#jejak li').nth(2).click();
        assert.equal(await frame.locator('#posisi .kalimat').textContent(),
                     'next [40] dibaca: menunjuk [12], node terakhir, padahal node itu sudah dihapus.');
        await write(listCpp);
    });

    await t.test('a recursion that never ends, touching no node, is stopped at its line and the call that repeats', async () => {
        const learner = listCpp.replace('void cariDLL(std::int32_t value) {',
                                        'void cariDLL(std::int32_t value) {\n    cariDLL(value);');
        assert.notEqual(learner, listCpp);
        await write(learner);
        // Clang warns that every path calls cariDLL again.
        assert.match((await compiled()).summary, /^Terkompilasi, dengan 1 peringatan/);
        const frame = await explorer();
        await run(frame, 'kanan 40', 'cari 5');
        const line = lineOf(learner, 'cariDLL(value);');
        assert.match(await lastOutput(frame), new RegExp(
            `^! cariDLL\\(5\\) dihentikan: .+   \\(baris \\d+, rekursi dari baris ${line}\\)$`));
        await run(frame, 'tampil');
        assert.equal(await lastOutput(frame), 'Tampilan Antrian \n40     Head : 40 dan Tail : 40');
        await write(listCpp);
    });

    await t.test('a module that traps stops: the explorer says so and takes no more commands', async () => {
        const learner = listCpp.replace('void cariDLL(std::int32_t value) {',
                                        'void cariDLL(std::int32_t value) {\n    __builtin_trap();');
        await write(learner);
        await compiled();
        const frame = await explorer();
        await run(frame, 'kanan 40', 'cari 5');
        assert.match(await lastOutput(frame), /^Modul berhenti: .+\. Muat ulang halaman untuk mulai lagi\.$/);
        assert.ok(await frame.locator('#perintah').isDisabled());
        await write(listCpp);
    });

    await t.test('the page answers while a learner\'s code runs long, and Hentikan ends it', async () => {
        // A search that sorts ten million numbers fifty times first: well
        // within the bounds, since the sort is the standard library's, and
        // long. (std::vector, which throws, links as natively.)
        const learner = '#include <algorithm>\n#include <vector>\n' + listCpp.replace(
            'void cariDLL(std::int32_t value) {',
            'void cariDLL(std::int32_t value) {\n' +
            '    for (int putaran = 0; putaran < 50; ++putaran) {\n' +
            '        std::vector<int> angka(10000000);\n' +
            '        angka.front() = value;\n' +
            '        std::sort(angka.begin(), angka.end());\n' +
            '    }');
        await write(learner);
        assert.match((await compiled()).summary, /^Berhasil dikompilasi/);
        const frame = await explorer();
        await run(frame, 'kanan 40', 'kanan 12');
        const input = frame.getByRole('textbox', {name: 'Perintah'});
        await input.fill('cari 12');
        await input.press('Enter');
        await frame.locator('html[data-sibuk]').waitFor();
        // The editor takes what is typed at once; Jelajah's own buttons too.
        const typed = Date.now();
        await editor.click();
        await editor.press('Control+End');
        await page.keyboard.type('// masih bisa ditulis');
        assert.match(await editor.inputValue(), /\/\/ masih bisa ditulis$/);
        await frame.getByRole('button', {name: 'jejak'}).hover();
        assert.ok(Date.now() - typed < 5000, `${Date.now() - typed} ms to type and point`);
        assert.ok(await frame.locator('html[data-sibuk]').count() === 1, 'the search ended too soon to test');
        const stopped = Date.now();
        await frame.getByRole('button', {name: 'Hentikan'}).click();
        await frame.locator('html:not([data-sibuk])').waitFor();
        t.diagnostic(`Hentikan ended the command in ${Date.now() - stopped} ms`);
        assert.ok(Date.now() - stopped < 1000, `${Date.now() - stopped} ms`);
        assert.equal(await lastOutput(frame), 'Dihentikan dengan Hentikan: Antrian kembali seperti sebelum perintah ini.');
        // The session goes on, as it was before the search; and so after
        // each Hentikan of the session, however many.
        await run(frame, 'tampil');
        assert.equal(await lastOutput(frame), 'Tampilan Antrian \n40  12     Head : 40 dan Tail : 12');
        for (let again = 2; again <= 3; ++again) {
            await input.fill('cari 12');
            await input.press('Enter');
            await frame.locator('html[data-sibuk]').waitFor();
            await frame.getByRole('button', {name: 'Hentikan'}).click();
            await frame.locator('html:not([data-sibuk])').waitFor();
            await run(frame, 'tampil');
            assert.equal(await lastOutput(frame), 'Tampilan Antrian \n40  12     Head : 40 dan Tail : 12',
                         `after Hentikan ${again}`);
        }
        await write(listCpp);
    });

    await t.test('an error names its line of list.cpp, and its button selects that line', async () => {
        const faulty = listCpp.replace('TAIL = temp;', 'TAIL = tmp;');
        const line = lineOf(faulty, 'TAIL = tmp;');
        await write(faulty);
        const {summary, items} = await compiled();
        assert.match(summary, /^Gagal dikompilasi: 1 kesalahan\./);
        // The error, and the compiler's note on the name it meant.
        assert.deepEqual(items.map((item) => item.slice(0, 2)),
                         [['error', String(line)], ['note', String(lineOf(faulty, 'Node* temp'))]]);
        assert.match(items[0][2], new RegExp(`^list\\.cpp:${line}:\\d+: error: use of undeclared identifier 'tmp'`));
        await messages.getByRole('button').first().click();
        const selected = await editor.evaluate((e) => e.value.slice(e.selectionStart, e.selectionEnd));
        assert.equal(selected.trim(), 'TAIL = tmp;');
        assert.ok(await editor.evaluate((e) => e === document.activeElement));

        // With messages shown, axe-core finds no violation. (Its preload
        // would fetch the style sheet, which the page's policy refuses. The
        // explorer's frame is antrian.html's page, which the page tests
        // check, and a file of an origin of its own, which axe-core's
        // messages to frames cannot reach.)
        await page.evaluate(axeSource);
        const violations = await page.evaluate(() =>
            window.axe.run(document, {resultTypes: ['violations'], preload: false, iframes: false}));
        assert.deepEqual(violations.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`), []);
    });

    await t.test('a function of list.h that list.cpp does not write is named, at the line of a misspelt one', async () => {
        // A function of another name: the compiler says list.h does not
        // declare it, and the missing one has no line.
        let learner = listCpp.replace('void clear() {', 'void hapusSemua() {');
        await write(learner);
        let {summary, items} = await compiled();
        assert.match(summary, /^Terkompilasi, tapi belum lengkap: 1 kesalahan saat menautkan\./);
        const helper = String(lineOf(learner, 'void hapusSemua() {'));
        assert.deepEqual(items.map((item) => item.slice(0, 2)), [['warning', helper], ['note', helper], ['error', '']]);
        assert.equal(items[2][2],
                     'list.cpp tidak menulis clear(), yang dinyatakan list.h (wasm-ld: error: undefined symbol: clear())');
        // Misspelt: the missing one is said at its line, and goes there.
        learner = listCpp.replace('void cariDLL(std::int32_t value) {', 'void cariDll(std::int32_t value) {');
        await write(learner);
        ({items} = await compiled());
        const line = lineOf(learner, 'void cariDll(');
        assert.deepEqual(items.at(-1), ['error', String(line),
            `list.cpp tidak menulis cariDLL(int), yang dinyatakan list.h; yang mirip: cariDll, di baris ${line} ` +
            '(wasm-ld: error: undefined symbol: cariDLL(int))']);
        await messages.getByRole('button').last().click();
        const selected = await editor.evaluate((e) => e.value.slice(e.selectionStart, e.selectionEnd));
        assert.equal(selected, 'void cariDll(std::int32_t value) {');
    });

    await t.test('Jelajah leaves the keyboard to the editor, and says when it runs another file than the editor\'s', async () => {
        await write(listCpp);
        await compile.click();
        // The learner goes on typing while the explorer is built.
        await editor.click();
        await page.frameLocator('#bingkai').locator('html[data-siap-ms]').waitFor({timeout: 60000});
        await ready();
        assert.ok(await editor.evaluate((e) => e === document.activeElement), 'the editor lost the keyboard');
        await page.keyboard.press('Control+End');
        await page.keyboard.type('x');
        assert.equal(await editor.inputValue(), listCpp + 'x');
        const stale = page.locator('#basi');
        assert.match(await stale.textContent(), /^list\.cpp di editor sudah berubah: Jelajah masih menjalankan/);
        await write(listCpp);
        assert.equal(await stale.isHidden(), true);
        await write(listCpp.replace('TAIL = temp;', 'TAIL = tmp;'));
        await compiled();
        assert.match(await stale.textContent(), /^Kompilasi terakhir gagal: Jelajah masih menjalankan/);
        await write(listCpp);
    });

    await t.test('a warning compiles, and a note in list.h names no line of list.cpp', async () => {
        const warned = listCpp.replace('void insertKANAN(std::int32_t value) {',
                                       'void insertKANAN(std::int32_t value) {\n    int unused = 0;');
        await write(warned);
        let {summary, items} = await compiled();
        assert.match(summary, /^Terkompilasi, dengan 1 peringatan\./);
        assert.deepEqual(items.map((item) => item.slice(0, 2)),
                         [['warning', String(lineOf(warned, 'int unused'))]]);

        // A Node of the learner's own clashes with list.h's: the error is at
        // list.cpp's line, the note at list.h's, which the editor does not
        // hold.
        await write(`#include "list.h"\nstruct Node {};\n${listCpp}`);
        ({items} = await compiled());
        assert.deepEqual(items[0].slice(0, 2), ['error', '2']);
        const note = items.find((item) => item[2].startsWith('./list.h:'));
        assert.ok(note, JSON.stringify(items));
        assert.deepEqual(note.slice(0, 2), ['note', '']);
        // Only the messages at a line of list.cpp are buttons.
        assert.equal(await messages.getByRole('button').count(), 1);
    });

    await t.test('a compiler that stops on a file, or on its build for the explorer, is said, and Kompilasi works again after', async () => {
        // The compiler's own failure (a trap, as an assertion of this
        // snapshot build gives), planted in the worker for one run.
        const [worker] = page.workers();
        await worker.evaluate(() => {
            const clangxx = commands['clang++'];
            commands['clang++'] = () => {
                commands['clang++'] = clangxx;
                throw new WebAssembly.RuntimeError('unreachable');
            };
        });
        await write(listCpp);
        await compile.click();
        await ready();
        assert.match(await messages.textContent(), /^Kompilator berhenti tiba-tiba pada berkas ini: RuntimeError: unreachable/);

        // The same on the build for the explorer: the compile's summary
        // stays in Pesan, and the explorer's place says what happened.
        await worker.evaluate(() => {
            const clangxx = commands['clang++'];
            commands['clang++'] = (args, ...rest) => {
                if (!args?.includes('-gdwarf-4')) return clangxx(args, ...rest);
                commands['clang++'] = clangxx;
                throw new WebAssembly.RuntimeError('unreachable');
            };
        });
        await compile.click();
        await ready();
        assert.match(await messages.locator('p').first().textContent(), /^Berhasil dikompilasi, tanpa pesan\./);
        assert.match(await page.locator('#keadaan-jelajah').textContent(),
                     /^Kompilator berhenti tiba-tiba pada berkas ini: RuntimeError: unreachable/);
        assert.equal(await page.locator('#bingkai').isHidden(), true);

        const {summary} = await compiled();
        assert.match(summary, /^Berhasil dikompilasi, tanpa pesan\./);
        await explorer();
    });

    await t.test('a link to the workshop with a scenario runs it in Jelajah, and Jelajah\'s Salin tautan gives it back', async () => {
        const scenario = '#kanan%2040;jejak;kanan%2012';
        await page.goto(pathToFileURL(pagePath).href + scenario);
        await ready();
        await compiled();
        const frame = await explorer();
        await frame.locator('#jejak li', {hasText: 'TAIL = [12]'}).waitFor();
        await frame.getByRole('button', {name: 'Salin tautan'}).click();
        const shown = await frame.locator('#tautan').textContent();
        assert.equal(shown.slice(shown.indexOf('file:')), pathToFileURL(pagePath).href + scenario);
        await page.goto(pathToFileURL(pagePath).href);
        await ready();
    });

    await t.test('the file is kept through a reload, downloaded as list.cpp, and brought back', async () => {
        const mine = listCpp.replace('Antrian kosong', 'Antrian masih kosong');
        await write(mine);
        await page.reload();
        await ready();
        assert.equal(await editor.inputValue(), mine);

        const [download] = await Promise.all([
            page.waitForEvent('download'),
            page.getByRole('button', {name: 'Unduh list.cpp'}).click(),
        ]);
        assert.equal(download.suggestedFilename(), 'list.cpp');
        assert.equal(readFileSync(await download.path(), 'utf8'), mine);

        await page.getByRole('button', {name: 'Kembalikan src/list.cpp'}).click();
        assert.equal(await editor.inputValue(), listCpp);
        await page.reload();
        await ready();
        assert.equal(await editor.inputValue(), listCpp);
    });

    assert.deepEqual(outside, [], 'the page asked for something outside its folder');
    assert.deepEqual(errors, [], 'the page showed an error');
    await context.close();
});
