// The web page, build/web/antrian.html, in a real browser: Debian's Chromium,
// headless, driven by playwright-core (which downloads no browser). The page
// is opened from disk; every request for anything but the page itself is
// refused and counted, and each test ends by checking that there were none,
// and no error on the page. The tests find things by the page's testing
// contract: accessible names, and data-value, data-step and data-pointer on
// the drawing.
//
//   node --test page.test.mjs
//   ANTRIAN_PAGE, ANTRIAN_LEARNER_PAGE, CHROMIUM   as in browser.mjs
//   ANTRIAN_SCREENSHOT=path.png        where to save a screenshot (default:
//                                      beside the page)
//
// Speed is bounded in CPU time of the page's main thread, with wide
// margins: a busy machine stretches the time on the clock, not the CPU time,
// and a test must catch a change that makes the page many times slower, not
// the machine's load. The times on the clock are printed, and measured on an
// idle machine by page.bench.mjs.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {checkedPages, commandMs, cpuMs, guardedPage, learnerPagePath, pagePath, readyMs, run} from './browser.mjs';
import {ListModel, drawnState, geometryFaults, labelFaults, nodePlaces} from './drawing.mjs';

const screenshot = process.env.ANTRIAN_SCREENSHOT ?? path.join(path.dirname(pagePath), 'antrian.png');

const pages = checkedPages();

// Opens the page and waits until its module is ready.
async function open(viewport, options, file) {
    return (await pages.open(viewport, options, file)).page;
}

// The drawn nodes, in the order drawn: [value, step] (step null where HEAD
// does not reach the node).
async function nodes(page) {
    return page.$$eval('#gambar [data-value]:not([data-pointer])', (all) => all.map((n) => [
        Number(n.dataset.value), n.dataset.step === undefined ? null : Number(n.dataset.step)]));
}

// Where HEAD, TAIL and temp point: the value, or 'null'.
async function pointers(page) {
    return page.$$eval('#gambar :is([data-pointer=HEAD], [data-pointer=TAIL], [data-pointer=temp])',
        (all) => Object.fromEntries(all.map((p) => [p.dataset.pointer, p.dataset.value])));
}

// Where each pointer drawn points, by its name: HEAD, TAIL, temp, and the
// list's own locals ("last", "temp (lokal)"), the node's name or 'null'.
async function pointersTo(page) {
    return page.$$eval('#gambar [data-pointer]', (all) =>
        Object.fromEntries(all.map((p) => [p.dataset.pointer, p.dataset.to])));
}

async function traceSteps(page) {
    return page.getByRole('list', {name: 'Jejak'}).getByRole('listitem').allTextContents();
}

async function currentStep(page) {
    return page.$eval('#jejak [aria-current="step"]', (li) => li.textContent);
}

async function output(page) {
    return page.getByRole('log', {name: 'Keluaran'}).textContent();
}

test('is ready in little CPU time, with an empty list', async () => {
    const opening = await pages.open();
    const {page, cdp} = opening;
    // About 50 to 80 ms of CPU time, 70 to 170 ms on the clock.
    const cpu = await cpuMs(cdp);
    console.log(`ready after ${await readyMs(page)} ms, ${cpu.toFixed(0)} ms of CPU time`);
    assert.ok(cpu < 1000, `${cpu.toFixed(0)} ms of CPU time before it was ready`);
    assert.deepEqual(await nodes(page), []);
    assert.deepEqual(await pointers(page), {HEAD: 'null', TAIL: 'null', temp: 'null'});
});

// Lines typed the moment the command line takes them, before the page's
// scripts or its module are ready, run once they are, in order, and the
// list is drawn after them.
test('runs the lines typed before it is ready, in order, once it is', async () => {
    const context = await pages.browser.newContext({viewport: {width: 1366, height: 768}});
    try {
        const url = pathToFileURL(pagePath).href;
        const {page, outside, errors} = await guardedPage(context, (address) => address === url);
        await page.addInitScript(() => addEventListener('submit', () => {
            window.ujiDiketikMs ??= performance.now();
        }, true));
        await page.goto(url, {waitUntil: 'commit'});
        const input = page.getByRole('textbox', {name: 'Perintah'});
        for (const line of ['kanan 5', 'kiri 3']) {
            await input.fill(line);
            await input.press('Enter');
        }
        await page.locator('#gambar [data-value="5"]:not([data-pointer])').waitFor();
        console.log(await page.evaluate(() => `the first line typed at ${window.ujiDiketikMs.toFixed(0)} ms, ` +
            `the module ready at ${document.documentElement.dataset.siapMs} ms`));
        assert.deepEqual(await nodes(page), [[3, 0], [5, 1]]);
        assert.match(await output(page), /jelajah> kanan 5[\s\S]*jelajah> kiri 3/);
        assert.deepEqual([outside, errors], [[], []]);
    } finally {
        await context.close();
    }
});

test('draws the real nodes, their steps and the pointers after each command', async () => {
    const page = await open();
    await run(page, 'kanan 40', 'kanan 12', 'kiri 7');
    assert.deepEqual(await nodes(page), [[7, 0], [40, 1], [12, 2]]);
    assert.deepEqual(await pointers(page), {HEAD: '7', TAIL: '12', temp: '7'});

    // The buttons run the same commands.
    await page.getByRole('spinbutton').fill('-5');
    await page.getByRole('button', {name: 'kanan N'}).click();
    assert.deepEqual(await nodes(page), [[7, 0], [40, 1], [12, 2], [-5, 3]]);
    assert.deepEqual(await pointers(page), {HEAD: '7', TAIL: '-5', temp: '-5'});
});

test('steps back and forth through a trace, drawing the list after each step', async () => {
    const page = await open();
    await run(page, 'kanan 7', 'kanan 40', 'kanan 12', 'jejak', 'kanan 22');
    assert.deepEqual(await traceSteps(page), [
        'value = 22', 'node baru [22]', 'temp = [22]', 'last = [7]', 'baca [7].next: [40]', 'last = [7].next: [40]',
        'baca [40].next: [12]', 'last = [40].next: [12]', 'baca [12].next: /',
        '[22].prev = [12]', '[12].next = [22]', 'TAIL = [22]']);
    assert.equal(await currentStep(page), 'TAIL = [22]');
    assert.equal(await page.getByRole('button', {name: 'Maju'}).isDisabled(), true);

    // Step 9: the new node is not linked in yet; its prev is what was written.
    const back = page.getByRole('button', {name: 'Mundur'});
    await back.click();
    await back.click();
    assert.equal(await currentStep(page), '[22].prev = [12]');
    assert.deepEqual(await nodes(page), [[7, 0], [40, 1], [12, 2], [22, null]]);
    assert.deepEqual(await pointers(page), {HEAD: '7', TAIL: '12', temp: '22'});
    assert.equal(await page.locator('#gambar [data-link="prev"][data-from="[22]"][data-changed]').count(), 1,
        'the written link stands out');

    // The arrow keys step too, while the command line does not have the focus.
    await back.focus();
    await page.keyboard.press('ArrowRight');
    assert.equal(await currentStep(page), '[12].next = [22]');
    assert.deepEqual(await nodes(page), [[7, 0], [40, 1], [12, 2], [22, 3]]);
    assert.deepEqual(await pointers(page), {HEAD: '7', TAIL: '12', temp: '22'});
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await pointers(page), {HEAD: '7', TAIL: '22', temp: '22'});

    // Back to the second step: the node is made, and nothing else has
    // changed; the first is the parameter's value given.
    for (let i = 0; i < 13; ++i) await page.keyboard.press('ArrowLeft');
    assert.equal(await currentStep(page), 'value = 22');
    assert.equal(await back.isDisabled(), true);
    assert.deepEqual(await nodes(page), [[7, 0], [40, 1], [12, 2]]);
    await page.keyboard.press('ArrowRight');
    assert.equal(await currentStep(page), 'node baru [22]');
    assert.deepEqual(await nodes(page), [[7, 0], [40, 1], [12, 2], [22, null]]);
    assert.deepEqual(await pointers(page), {HEAD: '7', TAIL: '12', temp: '12'});

    // In the command line, the arrow keys move the cursor, not the step.
    await page.getByRole('textbox', {name: 'Perintah'}).press('ArrowRight');
    assert.equal(await currentStep(page), 'node baru [22]');

    // Turned off, the trace is gone; each operation is drawn as it ends.
    await run(page, 'jejak', 'kiri 1');
    assert.deepEqual(await traceSteps(page), []);
    assert.deepEqual(await nodes(page), [[1, 0], [7, 1], [40, 2], [12, 3], [22, 4]]);
});

// Every step of each operation, drawn as the list really was after it:
// each node alive (and each deleted one something still points at) a box,
// each link and pointer an arrow to the box it points at, and what the step
// changed marked. The list is kept apart from the page, as the trace's own
// words say it is (drawing.mjs); the commands before the traced one run
// with the trace off.
const numbers = (from, to) => Array.from({length: to - from + 1}, (_, i) => from + i);
// clear()'s `released` lives in its loop's body.
const listSource = readFileSync(new URL('../../src/list.cpp', import.meta.url), 'utf8').split('\n');
const lineOf = (text) => listSource.findIndex((line) => line.includes(text)) + 1;
const listBlocks = {released: [lineOf('Node* const released = node;'), lineOf('delete released;')]};
const tracedOperations = [
    {before: [], traced: 'kanan 5'},
    {before: [7], traced: 'kanan 5'},
    {before: [7, 40, 12], traced: 'kanan 22'},
    {before: [], traced: 'kiri 5'},
    {before: [7], traced: 'kiri 5'},
    {before: [7, 40, 12], traced: 'kiri 3'},
    {before: [7, 40, 12], traced: 'hapus'},
    {before: numbers(1, 14), traced: 'kanan 15'},
    {before: [5, 5], traced: 'kiri 5'},
    {before: [5, 7, 5], traced: 'hapus'},
];
for (const {before, traced} of tracedOperations) {
    test(`draws every step of ${traced} after kanan ${before.join(', ') || 'nothing'} as the list really was`, async () => {
        const page = await open({width: 1366, height: 768});
        const model = new ListModel(listBlocks);
        for (const value of before) {
            await run(page, `kanan ${value}`);
            model.insert(value, true);
        }
        await run(page, 'jejak', traced);
        const steps = await traceSteps(page);
        const lines = await page.locator('#jejak li').evaluateAll((all) => all.map((li) => Number(li.dataset.line)));
        assert.ok(steps.length > 0 && steps.length <= 40, `${steps.length} steps`);
        model.startOperation();
        for (let i = 0; i < steps.length; ++i) {
            model.apply(steps[i], lines[i]);
            await page.locator(`#jejak li >> nth=${i}`).click();
            const where = `step ${i + 1}, ${steps[i]}`;
            assert.deepEqual(await drawnState(page), model.expected(), where);
            assert.deepEqual(await geometryFaults(page), [], where);
        }
    });
}

test('refuses a line with the explorer\'s message, and changes nothing', async () => {
    const page = await open();
    await run(page, 'kanan 1');
    const refusals = [
        ['kanan 12abc', '"12abc" bukan bilangan bulat desimal'],
        ['tambah 5', 'Perintah tidak dikenal: tambah. Ketik bantuan untuk daftar perintah.'],
        ['kiri 1 2', 'Kata berlebih setelah perintah kiri: 2'],
        ['cari', 'Perintah cari butuh satu angka, misalnya: cari 7'],
        ['kanan 99999999999', '"99999999999" di luar rentang -2147483648 sampai 2147483647'],
        ['kanan ' + '1'.repeat(300), 'Baris lebih dari 256 karakter, tidak dibaca'],
    ];
    for (const [line, message] of refusals) {
        await run(page, line);
        const refused = await page.locator('#keluaran .penolakan').last().textContent();
        assert.equal(refused, message, line);
        assert.deepEqual(await nodes(page), [[1, 0]], line);
    }
});

test('shows what cari and tampil print, and hapus empties the list', async () => {
    const page = await open();
    await run(page, 'kanan 40', 'kanan 12', 'kiri 7', 'cari 12', 'cari 99', 'tampil');
    const printed = await output(page);
    assert.match(printed, /Data : 12 Lokasi 2 langkah didepan HEAD/);
    assert.match(printed, /99 {2}Tidak ditemukan dalam Antrian /);
    assert.match(printed, /Tampilan Antrian \n7 {2}40 {2}12 {5}Head : 7 dan Tail : 12/);

    await run(page, 'jejak', 'hapus');
    // clear()'s `released` still points at the last node deleted, drawn so.
    assert.deepEqual(await page.$$eval('#gambar [data-name]:not([data-deleted])', (all) => all.length), 0);
    assert.deepEqual(await pointers(page), {HEAD: 'null', TAIL: 'null', temp: 'null'});
    const steps = await traceSteps(page);
    assert.deepEqual(steps.slice(-3), ['HEAD = /', 'TAIL = /', 'temp = /']);
    assert.equal(steps.filter((s) => s.startsWith('hapus node')).length, 3);
});

test('draws the first 6 and the last 6 of a list of more than 12 nodes', async () => {
    const page = await open();
    for (let i = 1; i <= 20; ++i) await run(page, `kanan ${i}`);
    assert.deepEqual(await nodes(page), [
        [1, 0], [2, 1], [3, 2], [4, 3], [5, 4], [6, 5],
        [15, 14], [16, 15], [17, 16], [18, 17], [19, 18], [20, 19]]);
    assert.match(await page.locator('#gambar').textContent(), /… 8 node tidak digambar …/);
    assert.deepEqual(await pointers(page), {HEAD: '1', TAIL: '20', temp: '20'});

    // A step that reads a node left out marks their box, which does not
    // look like a deleted node's.
    await run(page, 'jejak', 'cari 9');
    const steps = await traceSteps(page);
    await page.locator(`#jejak li >> nth=${steps.findIndex((t) => t.includes('[7].next'))}`).click();
    assert.equal(await page.locator('#gambar .celah[data-read]').count(), 1, await currentStep(page));
    await page.locator('#jejak li >> nth=0').click();
    assert.equal(await page.locator('#gambar .celah[data-read]').count(), 0);
    const dashes = await page.$eval('#gambar .celah rect', (r) => getComputedStyle(r).strokeDasharray);
    assert.equal(dashes, 'none', 'the box of those left out is not dashed as a deleted node');
});

// A command typed and its drawing take about 10 ms of CPU time, typing
// included, with up to 12 nodes. The first command after loading also does
// what is done once (laying out the first text, compiling the script's
// paths): it is timed apart.
test('runs a command and draws it in little CPU time, up to 12 nodes', async () => {
    const opening = await pages.open();
    const {page, cdp} = opening;
    await run(page, 'kiri 0');
    const first = await commandMs(page);
    await run(page, 'hapus');
    const times = [];
    const cpuBefore = await cpuMs(cdp);
    for (let i = 1; i <= 12; ++i) {
        await run(page, `kiri ${i}`);
        times.push(await commandMs(page));
    }
    const cpuEach = (await cpuMs(cdp) - cpuBefore) / 12;
    console.log(`the first command: ${first} ms; then a command and its drawing, 1 to 12 nodes: ` +
        `${times.join(', ')} ms; ${cpuEach.toFixed(1)} ms of CPU time each, typing included`);
    assert.ok(cpuEach < 40, `${cpuEach.toFixed(1)} ms of CPU time for each command`);
});

// The console's 200,000 commands take about 1.5 s; then one typed takes
// about 50 ms of CPU time, its drawing bounded to 12 nodes.
test('stays responsive with 200,000 nodes, its drawing bounded', async () => {
    const opening = await pages.open();
    const {page, cdp} = opening;
    const cpuAtStart = await cpuMs(cdp);
    const built = await page.evaluate(() => {
        const start = performance.now();
        for (let i = 0; i < 200000; ++i) window.antrian.jalankan('kiri 7');
        return performance.now() - start;
    });
    // The commands of a script from the console lay the page out once, at
    // the next frame, not once each: about 2 s of CPU time here (laid out
    // at each, 70 s).
    const cpuToBuild = await cpuMs(cdp) - cpuAtStart;
    assert.ok(cpuToBuild < 20000, `${cpuToBuild.toFixed(0)} ms of CPU time for the 200,000`);
    await run(page, 'kiri 7');
    const cpuBefore = await cpuMs(cdp);
    await run(page, 'kiri 8');
    const cpu = await cpuMs(cdp) - cpuBefore;
    console.log(`200,000 kiri: ${built.toFixed(0)} ms; then a command and its drawing: ` +
        `${await commandMs(page)} ms, ${cpu.toFixed(1)} ms of CPU time`);
    assert.ok(cpu < 500, `${cpu.toFixed(1)} ms of CPU time`);
    assert.equal((await nodes(page)).length, 12);
    assert.match(await page.locator('#gambar').textContent(), /… 199990 node tidak digambar …/);
});

// At 1366 by 768, at 1024 by 768, and at 150 % zoom of the first: while
// stepping through a trace of 26 steps on 12 nodes, the drawing with what
// the step changed, the step itself and the step buttons are all in view,
// and the page itself never scrolls.
for (const [width, height, zoom] of [[1366, 768, 1], [1024, 768, 1], [911, 512, 1.5]]) {
    test(`keeps the drawing, the step and its buttons on one screen at ${width} by ${height}`, async () => {
        const page = await open({width, height}, {deviceScaleFactor: zoom});
        for (let i = 1; i <= 11; ++i) await run(page, `kanan ${i * 11}`);
        await run(page, 'jejak', 'kanan 999');
        const count = (await traceSteps(page)).length;
        assert.equal(count, 28);
        const inView = (selector) => page.$eval(selector, (e) => {
            const r = e.getBoundingClientRect();
            return r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
        });
        for (let i = 0; i < count; ++i) {
            await page.getByRole('button', {name: i === 0 ? 'Maju' : 'Mundur'}).isVisible();
            if (i > 0) await page.keyboard.press('ArrowLeft');
            else await page.getByRole('button', {name: 'Mundur'}).focus();
            const where = `${width} by ${height}, ${await currentStep(page)}`;
            for (const selector of ['#gambar [data-changed], #gambar [data-read]', '#posisi', '#mundur', '#maju']) {
                if (await page.locator(selector).count() === 0) continue;
                assert.ok(await inView(selector), `${selector} out of view at ${where}`);
            }
            assert.equal(await page.evaluate(() => scrollY), 0, where);
        }
    });
}

// The value's size on screen: its font size times the drawing's scale.
async function valuePixels(page) {
    return page.$eval('#gambar [data-name] text', (t) =>
        parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a);
}

test('draws large enough to read from the back of a room on a 1920-pixel projector', async () => {
    const page = await open({width: 1920, height: 1080});
    for (let i = 1; i <= 12; ++i) await run(page, `kanan ${i * 7}`);
    const pixels = await valuePixels(page);
    assert.ok(pixels >= 32, `${pixels} px`);
});

// On a projector, at 100 % and at 150 %, the code, the trace, the legend
// and the step's caption grow with the drawing: at least 0.4 times the
// height of its values; at 1920 by 1080 the code, the trace and Variabel
// are at least 20 px.
test('grows the text with the drawing on a projector', async () => {
    for (const [viewport, options] of [[{width: 1920, height: 1080}, {}],
        [{width: 1280, height: 720}, {deviceScaleFactor: 1.5}]]) {
        const page = await open(viewport, options);
        await run(page, 'kanan 31', 'kanan 5', 'kanan 8', 'jejak', 'cari 8');
        await page.getByRole('button', {name: 'Mundur'}).click();
        const values = await valuePixels(page);
        const sizes = await page.evaluate(() => Object.fromEntries(
            [['code', '#baris-kode li'], ['trace', '#jejak li'], ['legend', '.keterangan li'], ['caption', '#posisi'],
                ['Variabel', '#variabel li']]
                .map(([what, selector]) => [what, parseFloat(getComputedStyle(document.querySelector(selector)).fontSize)])));
        for (const [what, size] of Object.entries(sizes)) {
            assert.ok(size >= 0.4 * values, `${viewport.width}: ${what} ${size} px beside values of ${values.toFixed(1)} px`);
            if (viewport.width === 1920 && what !== 'legend' && what !== 'caption') {
                assert.ok(size >= 20, `1920: ${what} ${size} px`);
            }
        }
    }
});

test('fits a phone\'s narrow screen: the step buttons stay on it, the code folds away, and Enter puts the keyboard away', async () => {
    const page = await open({width: 390, height: 844}, {isMobile: true, hasTouch: true});
    assert.equal(await page.getByRole('region', {name: 'Kode'}).locator('details').evaluate((d) => d.open), false);
    await run(page, 'kanan 40', 'kanan 12', 'kanan 22', 'kiri -2147483648');
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.equal(overflow, 0);
    assert.equal((await nodes(page)).length, 4);
    assert.equal(await page.evaluate(() => document.activeElement === document.getElementById('perintah')), false,
        'the command line keeps the focus, and the keyboard stays up');

    await run(page, 'jejak', 'kanan 7');
    for (let i = 0; i < 8; ++i) {
        await page.getByRole('button', {name: 'Mundur'}).tap();
        const box = await page.getByRole('button', {name: 'Maju'}).boundingBox();
        assert.ok(box.y >= 0 && box.y + box.height <= 844, `Maju at ${box.y}`);
    }
});

test('follows jejak at once: the trace panel says so, and the button is pressed', async () => {
    const page = await open();
    const state = async () => [
        await page.getByRole('button', {name: 'jejak'}).getAttribute('aria-pressed'),
        await page.locator('#keadaan-jejak').textContent(),
    ];
    const [pressed, off] = await state();
    assert.equal(pressed, 'false');
    await page.getByRole('button', {name: 'jejak'}).click();
    const [pressedNow, on] = await state();
    assert.equal(pressedNow, 'true');
    assert.match(on, /^Jejak nyala/);
    await run(page, 'jejak');
    assert.deepEqual(await state(), ['false', off]);
});

// bantuan, typed or its button, opens a dialog named Bantuan whose
// commands are buttons all in view, at every size, and which fits a phone's
// screen whole, its Tutup button too; Escape closes it, and an example
// closes it and runs.
test('opens the help in view, its examples run, and Escape closes it', async () => {
    for (const [viewport, options] of [[{width: 1366, height: 768}, {}], [{width: 1024, height: 768}, {}],
        [{width: 390, height: 844}, {isMobile: true, hasTouch: true}], [{width: 360, height: 640}, {isMobile: true}]]) {
        const page = await open(viewport, options);
        await run(page, 'bantuan');
        const help = page.getByRole('dialog', {name: 'Bantuan'});
        assert.ok(await help.isVisible(), `${viewport.width}: the help is open`);
        const examples = help.locator('[data-contoh]');
        assert.equal(await examples.count(), 9);
        for (const box of await examples.evaluateAll((all) => all.map((b) => b.getBoundingClientRect().toJSON()))) {
            assert.ok(box.top >= 0 && box.bottom <= viewport.height && box.left >= 0 && box.right <= viewport.width,
                `${viewport.width}: a command is out of view: ${JSON.stringify(box)}`);
        }
        if (options.isMobile) {
            const fit = await help.evaluate((d) => ({scroll: d.scrollHeight, client: d.clientHeight,
                tutup: document.getElementById('tutup-bantuan').getBoundingClientRect().bottom}));
            assert.ok(fit.scroll <= fit.client + 1, `${viewport.width}: the help scrolls, ${fit.scroll} px in ${fit.client}`);
            assert.ok(fit.tutup <= viewport.height, `${viewport.width}: Tutup at ${fit.tutup}`);
        }
        await page.keyboard.press('Escape');
        assert.equal(await help.isVisible(), false, `${viewport.width}: Escape closes it`);
        await page.getByRole('button', {name: 'bantuan'}).click();
        await help.getByRole('button', {name: 'kanan 40'}).click();
        assert.equal(await help.isVisible(), false);
        assert.deepEqual(await nodes(page), [[40, 0]]);
    }
});

test('runs a pasted script line by line: each line\'s output and refusal shown', async () => {
    const page = await open();
    await run(page, 'kanan 1');
    const input = page.getByRole('textbox', {name: 'Perintah'});
    await input.fill('kiri');
    await input.evaluate((e) => {
        e.setSelectionRange(4, 4);
        const data = new DataTransfer();
        data.setData('text/plain', ' 7\r\nkanan x\ntampil\n');
        e.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    });
    const lines = await page.locator('#keluaran > div').allTextContents();
    assert.deepEqual(lines.slice(-5), ['jelajah> kiri 7', 'jelajah> kanan x', '"x" bukan bilangan bulat desimal',
        'jelajah> tampil', 'Tampilan Antrian \n7  1     Head : 7 dan Tail : 1']);
    assert.deepEqual(await nodes(page), [[7, 0], [1, 1]]);
    assert.equal(await input.inputValue(), '');
});

test('lists a trace of more than 40 steps as the console does: the first 20, the gap, the last 20', async () => {
    const page = await open();
    for (let i = 1; i <= 25; ++i) await run(page, `kiri ${i}`);
    await run(page, 'jejak', 'kanan 0');
    const steps = await traceSteps(page);
    assert.equal(steps.length, 40);
    assert.deepEqual([steps[0], steps[19], steps[20], steps[39]],
        ['value = 0', 'last = [18].next: [17]', 'baca [9].next: [8]', 'TAIL = [0]']);
    assert.equal(await page.locator('#jejak li >> nth=20').getAttribute('data-celah'),
        '… 16 tahap tidak ditampilkan …');
    assert.equal(await page.locator('#jejak li >> nth=20').getAttribute('value'), '37');
    assert.match(await page.locator('#posisi').textContent(), /^Tahap 56 dari 56: TAIL = \[0\]/);
    await page.locator('#jejak li >> nth=19').click();
    assert.match(await page.locator('#posisi').textContent(), /^Tahap 20 dari 56: last = \[18\]\.next: \[17\]/);
});

// What the module answers, as JSON: a trace of more than 40 steps counts
// them all and sends the 40 shown, each with its own list; a blank line, a
// refused one and one too long send no trace, not the last one again.
test('answers a long trace with its count and the 40 steps shown, and a blank or refused line with none', async () => {
    const page = await open();
    for (let i = 1; i <= 25; ++i) await run(page, `kiri ${i}`);
    await run(page, 'jejak');
    const answers = await page.evaluate(() => ['kanan 0', '', '   ', 'kanan', 'kanan ' + '1'.repeat(300)]
        .map((line) => JSON.parse(JSON.stringify(window.antrian.jalankan(line)))));
    const trace = answers[0].trace;
    assert.equal(trace.count, 56);
    const numbers = trace.steps.map((step) => step.number);
    assert.deepEqual(numbers, [...Array.from({length: 20}, (_, i) => i + 1), ...Array.from({length: 20}, (_, i) => i + 37)]);
    // Step 37 reads on from [9]: its own list, with the new node not linked in yet.
    const at37 = trace.steps[20];
    assert.deepEqual([at37.change.kind, at37.list.tail.name, at37.list.temp.name], ['read', '[1]', '[0]']);
    assert.equal(trace.steps.at(-1).list.tail.name, '[0]');
    for (const [i, line] of ['', '   ', 'kanan', 'kanan 111…'].entries()) {
        assert.equal(answers[i + 1].trace, null, JSON.stringify(line));
    }
});

test('keeps the trace and the step shown through a blank or refused line, and at either end', async () => {
    const page = await open();
    await run(page, 'kanan 7', 'jejak', 'kanan 40');
    const steps = await traceSteps(page);
    // At the last step, → from the step buttons (the command line keeps
    // its arrows) stays there: the caption and the drawing are the step's.
    const caption = await page.locator('#posisi').textContent();
    assert.match(caption, new RegExp(`^Tahap ${steps.length} dari ${steps.length}: `));
    await page.getByRole('button', {name: 'Mundur'}).focus();
    await page.keyboard.press('ArrowRight');
    assert.equal(await currentStep(page), steps.at(-1));
    assert.equal(await page.locator('#posisi').textContent(), caption);
    await page.getByRole('button', {name: 'Mundur'}).click();
    await page.getByRole('button', {name: 'Mundur'}).click();
    const shown = await currentStep(page);
    for (const line of ['', '   ', 'kanan', 'tambah 1']) {
        await run(page, line);
        assert.deepEqual(await traceSteps(page), steps, JSON.stringify(line));
        assert.equal(await currentStep(page), shown, JSON.stringify(line));
    }
    await page.getByRole('button', {name: 'Maju'}).focus();
    for (let i = 0; i < steps.length + 2; ++i) await page.keyboard.press('ArrowLeft');
    assert.equal(await currentStep(page), steps[0]);
    await page.keyboard.press('ArrowLeft');
    assert.equal(await currentStep(page), steps[0]);
});

// A node being made stands where it will go from the trace's first step,
// and keeps its size from step to step; six nodes stand in one row at
// 1366 by 768.
test('draws a new node where it will go from its first step, at one size, and six nodes in a row', async () => {
    const page = await open({width: 1366, height: 768});
    await run(page, 'kanan 31', 'kanan 5', 'kanan 8', 'kanan 64', 'kanan 12');
    const boxOf = (value) => page.$eval(`#gambar g.node[data-value="${value}"] rect`,
        (r) => r.getBoundingClientRect().toJSON());
    await run(page, 'kanan 22');
    const tops = await page.$$eval('#gambar g.node rect', (all) => all.map((r) => Math.round(r.getBoundingClientRect().y)));
    assert.equal(new Set(tops).size, 1, `six nodes in one row: ${tops}`);
    await run(page, 'hapus', 'kanan 7', 'kanan 40', 'kanan 12', 'jejak', 'kanan 22');
    const sizes = new Set();
    // (At the first step, the parameter's value, 22 is not made yet.)
    for (const key of ['Home', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'End']) {
        await page.getByRole('button', {name: 'Mundur'}).focus().catch(() => {});
        await page.keyboard.press(key);
        if (key === 'Home') continue;
        const [made, last] = [await boxOf(22), await boxOf(12)];
        assert.ok(made.x > last.x + last.width / 2, `${key}: 22 stands after 12`);
        sizes.add(Math.round((await boxOf(7)).width));
    }
    assert.equal(sizes.size, 1, `one size at every step: ${[...sizes]}`);
});

// The legend's rule: a deleted node is drawn while a pointer, or a link of
// a node alive, points at it, at every step of a clear().
test('draws a deleted node only while a pointer or a link of a node alive points at it', async () => {
    const page = await open({width: 1366, height: 768});
    await run(page, 'kanan 31', 'kanan 5', 'kanan 8', 'kanan 64', 'jejak', 'hapus');
    const steps = await traceSteps(page);
    await page.getByRole('button', {name: 'Mundur'}).focus();
    await page.keyboard.press('Home');
    for (let i = 0; i < steps.length; ++i) {
        const unheld = await page.$$eval('#gambar g.node[data-deleted]', (deleted) => deleted
            .map((n) => n.dataset.name)
            .filter((name) => ![...document.querySelectorAll('#gambar [data-to]')].some((a) =>
                a.dataset.to === name && (a.dataset.pointer !== undefined ||
                    document.querySelector(`#gambar g.node[data-name="${a.dataset.from}"]:not([data-deleted])`)))));
        assert.deepEqual(unheld, [], `step ${i + 1}, ${steps[i]}: deleted and drawn with nothing pointing at it`);
        await page.keyboard.press('ArrowRight');
    }
});

// A lesson as a teacher gives it, on a laptop and on a phone: every step
// of each operation, the trace on. At every step each label of the drawing
// is whole and crossed by no link (drawing.mjs: labelFaults); no node moves
// within an operation; the marked line of code and the one after it are in
// view whole in the code panel, which never scrolls sideways (a long line
// wraps, its rest indented); and on the phone, Maju stays where it is, so
// that a second tap lands on it. No step of the trace breaks inside an
// expression.
const lesson = ['kanan 40', 'kanan 12', 'kanan 22', 'kiri 10', 'kiri 33', 'cari 12', 'cari 99', 'tampil', 'hapus'];
for (const [viewport, options] of [[{width: 1366, height: 768}, {}], [{width: 1024, height: 768}, {}],
    [{width: 390, height: 844}, {isMobile: true, hasTouch: true}]]) {
    const phone = options.isMobile === true;
    test(`walks a lesson at ${viewport.width} by ${viewport.height}: labels whole, nodes still, the marked line whole`, async () => {
        const page = await open(viewport, options);
        if (phone) await page.locator('#kode-lipat summary').click();
        const maju = page.getByRole('button', {name: 'Maju'});
        await run(page, 'jejak');
        for (const command of lesson) {
            await run(page, command);
            const steps = await traceSteps(page);
            await page.locator('#jejak li').first().click();
            let places = {};
            let majuAt = null;
            for (let i = 0; i < steps.length; ++i) {
                const where = `${viewport.width}: ${command}, step ${i + 1}, ${steps[i]}`;
                assert.deepEqual(await labelFaults(page), [], where);
                const now = await nodePlaces(page);
                for (const [name, place] of Object.entries(now)) {
                    if (name in places) assert.equal(place, places[name], `${where}: ${name} moved`);
                }
                places = {...places, ...now};
                const code = await page.$eval('#baris-kode', (panel) => {
                    const box = panel.getBoundingClientRect();
                    const marked = panel.querySelector('[aria-current], [data-batas]');
                    const rects = [marked, marked?.nextElementSibling].filter(Boolean)
                        .flatMap((li) => [...li.getClientRects()]);
                    return {marked: marked !== null, sideways: panel.scrollWidth > panel.clientWidth + 1,
                        whole: rects.every((r) => r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5)};
                });
                assert.ok(!code.marked || code.whole, `${where}: the marked line is cut`);
                assert.equal(code.sideways, false, `${where}: the code scrolls sideways`);
                if (i + 1 === steps.length) break;
                if (phone) {
                    const box = await maju.boundingBox();
                    if (majuAt) assert.deepEqual([box.x, box.y].map(Math.round), majuAt, `${where}: Maju moved`);
                    majuAt = [box.x, box.y].map(Math.round);
                    await maju.tap();
                } else {
                    await page.keyboard.press('ArrowRight');
                }
            }
        }
        // The longest line wraps on the phone, its rest indented.
        if (phone) {
            const [first, second] = await page.$eval('#baris-kode li[data-line="79"] code', (code) =>
                [...code.getClientRects()].map((r) => r.left));
            assert.ok(second !== undefined && second > first, `line 79 at ${first}, its rest at ${second}`);
        }
        const broken = await page.$$eval('#jejak li span', (all) =>
            all.filter((s) => s.getClientRects().length > 1).map((s) => s.textContent));
        assert.deepEqual(broken, []);
    });
}

// At 150 % and 200 % zoom of a 1366 by 768 screen, while stepping, the
// drawing, the step's caption and Mundur and Maju are in view together; the
// focus ring of a control covers no text beside it.
test('keeps the drawing, the caption and the step buttons in view at 150 % and 200 % zoom', async () => {
    for (const [viewport, scale] of [[{width: 911, height: 512}, 1.5], [{width: 683, height: 384}, 2]]) {
        const page = await open(viewport, {deviceScaleFactor: scale});
        await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kanan 12');
        await page.getByRole('button', {name: 'Mundur'}).focus();
        for (const key of ['ArrowLeft', 'ArrowLeft', 'Home', 'ArrowRight']) {
            await page.keyboard.press(key);
            const out = await page.evaluate(() => ['#gambar', '#posisi', '#mundur', '#maju'].filter((selector) => {
                const r = document.querySelector(selector).getBoundingClientRect();
                return r.top < -0.5 || r.bottom > innerHeight + 0.5;
            }));
            assert.deepEqual(out, [], `${viewport.width}, after ${key}: out of view`);
            // Nothing covers a node of the drawing: the step bar least of all.
            const covered = await page.$$eval('#gambar g.node rect', (all) => all.filter((r) => {
                const b = r.getBoundingClientRect();
                const seen = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
                return !document.getElementById('gambar').contains(seen);
            }).length);
            assert.equal(covered, 0, `${viewport.width}, after ${key}: a node is covered`);
        }
        // The introduction gives way on a short screen.
        assert.equal(await page.locator('header p').isVisible(), false, `${viewport.width}: the introduction is shown`);
        // The ring (outline 4 px, 2 px from the control) over the text of
        // anything else.
        for (const selector of ['#mundur', '#maju', '#keterangan summary', '#tombol-jejak']) {
            await page.locator(selector).evaluate((e) => e.scrollIntoView({block: 'center'}));
            await page.locator(selector).focus();
            const covered = await page.locator(selector).evaluate((control) => {
                const ring = control.getBoundingClientRect();
                const band = {left: ring.left - 6, right: ring.right + 6, top: ring.top - 6, bottom: ring.bottom + 6};
                const hits = [];
                const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
                for (let text = walker.nextNode(); text; text = walker.nextNode()) {
                    if (!text.textContent.trim() || control.contains(text)) continue;
                    const range = document.createRange();
                    range.selectNodeContents(text);
                    for (const r of range.getClientRects()) {
                        if (r.width === 0) continue;
                        const inBand = r.left < band.right && r.right > band.left && r.top < band.bottom && r.bottom > band.top;
                        // (Text hidden behind something, such as the bar of
                        // the step buttons, is covered by that already.)
                        const seen = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                        if (inBand && seen?.contains(text)) hits.push(text.textContent.trim().slice(0, 30));
                    }
                }
                return hits;
            });
            assert.deepEqual(covered, [], `${viewport.width}: the focus ring of ${selector} covers text`);
        }
    }
});

// A command line's habits: a refused line stays to be corrected, ArrowUp
// and ArrowDown bring back earlier lines and then the one being typed, and
// Home and End go to the trace's first and last step.
test('keeps a refused line, recalls earlier lines, and goes to either end of the trace', async () => {
    const page = await open();
    const input = page.getByRole('textbox', {name: 'Perintah'});
    await run(page, 'kanan 7', 'kanan x');
    assert.equal(await input.inputValue(), 'kanan x');
    await input.fill('kiri 4');
    await input.press('Enter');
    assert.equal(await input.inputValue(), '');
    await input.fill('cari');
    const recalled = [];
    for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
        await input.press(key);
        recalled.push(await input.inputValue());
    }
    assert.deepEqual(recalled, ['kiri 4', 'kanan x', 'kanan 7', 'kanan 7', 'kanan x', 'kiri 4', 'cari', 'cari']);

    await run(page, 'jejak', 'kanan 40');
    const steps = await traceSteps(page);
    await page.getByRole('button', {name: 'Mundur'}).focus();
    await page.keyboard.press('Home');
    assert.equal(await currentStep(page), steps[0]);
    await page.keyboard.press('End');
    assert.equal(await currentStep(page), steps.at(-1));
});

// Keluaran wraps its lines, at every size: a long line of tampil, and a
// search's answer, are read without scrolling sideways.
test('wraps the output, with no horizontal scroll', async () => {
    for (const viewport of [{width: 1024, height: 768}, {width: 390, height: 844}]) {
        const page = await open(viewport);
        await run(page, ...Array.from({length: 14}, (_, i) => `kanan ${1000000 + i}`), 'tampil', 'cari 1000013');
        const {scroll, client} = await page.$eval('#keluaran', (e) => ({scroll: e.scrollWidth, client: e.clientWidth}));
        assert.ok(scroll <= client, `${viewport.width}: ${scroll} px of text in ${client} px`);
        assert.match(await output(page), /Data : 1000013 Lokasi 13 langkah didepan HEAD/);
    }
});

// The contrast of `element`'s text with what is behind it, from the
// computed colours (the first background that is not transparent).
async function contrastOf(element) {
    return element.evaluate((e) => {
        const rgb = (colour) => colour.match(/[\d.]+/g).map(Number);
        let back = e;
        while (back && rgb(getComputedStyle(back).backgroundColor)[3] === 0) back = back.parentElement;
        const behind = back ? getComputedStyle(back).backgroundColor : 'rgb(255, 255, 255)';
        const luminance = (colour) => {
            const [r, g, b] = rgb(colour).slice(0, 3).map((v) => {
                const c = v / 255;
                return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            });
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const [light, dark] = [luminance(getComputedStyle(e).color), luminance(behind)].sort((a, b) => b - a);
        return {ratio: (light + 0.05) / (dark + 0.05), text: e.textContent.trim(), fore: getComputedStyle(e).color, behind};
    });
}

// Every control, in every state the page gives it (enabled, disabled,
// pressed), and under the mouse, keeps a contrast of at least 4.5:1.
test('keeps every control readable, under the mouse too', async () => {
    const page = await open();
    await run(page, 'kanan 7', 'jejak', 'kanan 40');  // jejak pressed, Mundur enabled, Maju disabled
    const check = async (scope) => {
        for (const control of await page.locator(`${scope} :is(button, summary):visible`).all()) {
            for (const hovered of [false, true]) {
                if (hovered) await control.hover({force: true});
                const {ratio, text, fore, behind} = await contrastOf(control);
                assert.ok(ratio >= 4.5, `${text}${hovered ? ' under the mouse' : ''}: ${fore} on ${behind}, ${ratio.toFixed(2)}:1`);
            }
        }
    };
    await check('body');
    await run(page, 'bantuan');
    await check('#bantuan');
});

test('prints what operations print in the output, never their steps', async () => {
    const page = await open();
    await run(page, 'jejak', 'kanan 7', 'kiri 3', 'cari 7', 'hapus');
    const printed = await output(page);
    assert.doesNotMatch(printed, /node baru|baca|HEAD =/);
    assert.match(printed, /Data : 7 Lokasi 1 langkah didepan HEAD/);
});

// axe-core, in each state the page passes through: empty, after many
// commands (a long output), a long trace, stepping, the help, a refusal,
// on a phone.
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
async function axeViolations(page) {
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
    return results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('has no accessibility violation that axe-core finds, with long content too', async () => {
    for (const viewport of [{width: 1366, height: 768}, {width: 390, height: 844}]) {
        const page = await open(viewport);
        const states = [['empty', []]];
        const many = Array.from({length: 30}, (_, i) => `kanan ${i}`);
        states.push(['after many commands', [...many, 'tampil', 'gambar', 'cari 5']]);
        states.push(['a long trace', ['jejak', 'kanan 100']]);
        states.push(['a refusal and the help', ['kanan x', 'bantuan']]);
        for (const [state, lines] of states) {
            await run(page, ...lines);
            assert.deepEqual(await axeViolations(page), [], `${viewport.width}: ${state}`);
        }
        await page.keyboard.press('Escape');  // the help
        await page.getByRole('button', {name: 'Mundur'}).click();
        await page.getByRole('button', {name: 'Mundur'}).click();
        assert.deepEqual(await axeViolations(page), [], `${viewport.width}: stepping`);
    }
});

test('announces each step moved to, and says in words what it changed', async () => {
    const page = await open();
    await run(page, 'kanan 7', 'kanan 40', 'kanan 12', 'jejak', 'kanan 22');
    await page.getByRole('button', {name: 'Mundur'}).click();
    await page.getByRole('button', {name: 'Mundur'}).click();
    assert.equal(await page.locator('#posisi').getAttribute('aria-live'), 'polite');
    assert.equal(await page.locator('#posisi .tahap').textContent(), 'Tahap 10 dari 12: [22].prev = [12]');
    assert.equal(await page.locator('#posisi .kalimat').textContent(),
        'prev node baru [22] kini menunjuk [12], node terakhir.');
    const label = await page.getByRole('img').getAttribute('aria-label');
    assert.equal(label, 'prev node baru [22] kini menunjuk [12], node terakhir. ' +
        'Dari HEAD: [7] (HEAD); [40]; [12] (TAIL, last). ' +
        'Di luar rantai dari HEAD: node baru [22] (temp), belum tertaut ke Antrian.');
    // During hapus, each node is said for what it is at that step.
    await run(page, 'hapus');
    await page.locator('#jejak li', {hasText: 'hapus node [7]'}).click();
    const during = await page.getByRole('img').getAttribute('aria-label');
    assert.match(during, /^\[7\] dihapus dengan delete; HEAD dan released masih menunjuknya\./);
    assert.doesNotMatch(during, /belum tertaut/);
});

// The trace's steps, each with its line of the list's source:
// "text @line", "@24-36" between two lines, "@41-" after one.
async function stepLines(page) {
    return page.$$eval('#jejak li', (all) => all.map((li) => `${li.textContent} @${li.dataset.line}`));
}

// Runs `command` with the trace on, on a list first given `setup`, and
// gives its steps with their lines.
async function linesOf(page, setup, command) {
    await run(page, 'hapus', ...setup, 'jejak', command);
    const lines = await stepLines(page);
    await run(page, 'jejak');
    return lines;
}

const threeNodes = ['kanan 7', 'kanan 40', 'kanan 12'];

// Each operation on an empty list, one node and three: the line of each
// step, in src/list.cpp, as compiled into the page, one line each, as the
// console built with Clang lists them (tests/explorer/WalksEachOperation):
// the list's own pointers too, and each change of a pointer at its line.
test('ties each step to the line of src/list.cpp that took it', async () => {
    const page = await open({width: 1366, height: 768});
    const walk = (from, to) => [`last = [${from}].next: [${to}] @37`];
    // cariDLL's own steps on one node: its comparison, then its count.
    const compare = (node, value, found) => found
        ? [`[${node}].data == ${value} ? ya @94`, 'ketemu = true @95']
        : [`[${node}].data == ${value} ? tidak @94`];
    const start = (value) => [`value = ${value} @85`, 'langkah = 0 @86', 'ketemu = false @87'];
    const cases = [
        [[], 'kanan 5', ['value = 5 @23', 'node baru [5] @24', 'temp = [5] @24', 'HEAD = [5] @26', 'TAIL = [5] @27']],
        [['kanan 7'], 'kanan 5', ['value = 5 @23', 'node baru [5] @24', 'temp = [5] @24', 'last = [7] @35',
            'baca [7].next: / @36', '[5].prev = [7] @40', '[7].next = [5] @41', 'TAIL = [5] @42']],
        [threeNodes, 'kanan 5', ['value = 5 @23', 'node baru [5] @24', 'temp = [5] @24', 'last = [7] @35',
            'baca [7].next: [40] @36', ...walk(7, 40), 'baca [40].next: [12] @36', ...walk(40, 12),
            'baca [12].next: / @36', '[5].prev = [12] @40', '[12].next = [5] @41', 'TAIL = [5] @42']],
        [[], 'kiri 5', ['value = 5 @45', 'node baru [5] @46', 'temp = [5] @46', 'HEAD = [5] @48', 'TAIL = [5] @49']],
        [['kanan 7'], 'kiri 5', ['value = 5 @45', 'node baru [5] @46', 'temp = [5] @46', '[5].next = [7] @53',
            '[7].prev = [5] @54', 'HEAD = [5] @55']],
        [threeNodes, 'kiri 5', ['value = 5 @45', 'node baru [5] @46', 'temp = [5] @46', '[5].next = [7] @53',
            '[7].prev = [5] @54', 'HEAD = [5] @55']],
        [[], 'hapus', ['node = / @59', 'HEAD = / @67', 'TAIL = / @68', 'temp = / @69']],
        [['kanan 7'], 'hapus', ['node = [7] @59', 'released = [7] @61', 'node = [7].next: / @62',
            'hapus node [7] @63', 'HEAD = / @67', 'TAIL = / @68', 'temp = / @69']],
        [threeNodes, 'hapus', ['node = [7] @59',
            'released = [7] @61', 'node = [7].next: [40] @62', 'hapus node [7] @63',
            'released = [40] @61', 'node = [40].next: [12] @62', 'hapus node [40] @63',
            'released = [12] @61', 'node = [12].next: / @62', 'hapus node [12] @63',
            'HEAD = / @67', 'TAIL = / @68', 'temp = / @69']],
        [[], 'tampil', []],
        [['kanan 7'], 'tampil', ['node = [7] @79', 'node = [7].next: / @79']],
        [threeNodes, 'tampil', ['node = [7] @79', 'node = [7].next: [40] @79',
            'node = [40].next: [12] @79', 'node = [12].next: / @79']],
        [[], 'cari 7', [...start(7), 'node = / @93']],
        [['kanan 7'], 'cari 7', [...start(7), 'node = [7] @93', ...compare(7, 7, true)]],
        [threeNodes, 'cari 99', [...start(99), 'node = [7] @93', ...compare(7, 99), 'langkah = 1 @104',
            'node = [7].next: [40] @93', ...compare(40, 99), 'langkah = 2 @104',
            'node = [40].next: [12] @93', ...compare(12, 99), 'langkah = 3 @104',
            'node = [12].next: / @93']],
    ];
    for (const [setup, command, expected] of cases) {
        assert.deepEqual(await linesOf(page, setup, command), expected, `${command} after ${setup}`);
    }
});

// The lines come from the file compiled, not from a list kept by hand: a
// learner's list, laid out otherwise, shows its own file, lines and
// pointers (`p`, `baru`, `bantu`, and the parameters of its helper).
test('ties each step of a learner\'s list to that file\'s own lines', {skip: !learnerPagePath}, async () => {
    const page = await open({width: 1366, height: 768}, {}, learnerPagePath);
    assert.equal(await page.locator('#berkas-kode').textContent(), 'list_own_pointers.cpp');
    assert.match(await page.getByRole('region', {name: 'Kode'}).locator('li[data-line="31"]').textContent(),
        /for \(; p->next != nullptr; p = p->next\) \{/);
    const cases = [
        [[], 'kanan 5', ['value = 5 @24', 'node baru [5] @25', 'temp = [5] @25', 'TAIL = [5] @27', 'HEAD = [5] @27']],
        [['kanan 7', 'kanan 40'], 'kanan 5', ['value = 5 @24', 'node baru [5] @25', 'temp = [5] @25', 'p = [7] @30',
            'baca [7].next: [40] @31', 'p = [7].next: [40] @31', 'baca [40].next: / @31',
            'kiri = [40] @17', 'kanan = [5] @17', '[40].next = [5] @18', '[5].prev = [40] @19',
            'TAIL = [5] @34']],
        [['kanan 7'], 'kiri 5', ['value = 5 @37', 'node baru [5] @38', '[5].next = [7] @38', 'baru = [5] @38',
            '[7].prev = [5] @40', 'HEAD = [5] @44', 'temp = [5] @45']],
        [['kanan 7'], 'hapus', ['bantu = [7] @50', 'HEAD = [7].next: / @51', 'hapus node [7] @52',
            'TAIL = / @54', 'temp = / @55']],
    ];
    for (const [setup, command, expected] of cases) {
        assert.deepEqual(await linesOf(page, setup, command), expected, `${command} after ${setup}`);
    }
});

// What the list's code prints with printf stands in Keluaran with what it
// prints with std::cout, in order (the learner's tampil prints its values
// with printf).
test('shows what a learner\'s list prints with printf, in order with std::cout', {skip: !learnerPagePath}, async () => {
    const page = await open({width: 1366, height: 768}, {}, learnerPagePath);
    await run(page, 'kanan 40', 'kanan 12', 'kiri 7', 'tampil');
    assert.match(await output(page), /Tampilan Antrian \n7 {2}40 {2}12 {5}Head : 7 dan Tail : 12/);
});

// A local pointer is drawn on its node from its first write, and is gone
// once its function has returned: the helper's parameters, while the
// caller's own `p` stays.
test('draws a function\'s own pointers while it runs, and not after it returns', {skip: !learnerPagePath}, async () => {
    const page = await open({width: 1366, height: 768}, {}, learnerPagePath);
    await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kanan 5');
    const steps = await traceSteps(page);
    const at = async (text) => {
        await page.locator(`#jejak li >> nth=${steps.indexOf(text)}`).click();
        return pointersTo(page);
    };
    assert.deepEqual(await at('p = [7]'), {HEAD: '[7]', TAIL: '[40]', temp: '[5]', p: '[7]'});
    assert.deepEqual(await at('kanan = [5]'),
        {HEAD: '[7]', TAIL: '[40]', temp: '[5]', p: '[40]', kiri: '[40]', kanan: '[5]'});
    assert.equal(await page.locator('#gambar [data-pointer=kanan][data-changed]').count(), 1);
    assert.deepEqual(await at('TAIL = [5]'), {HEAD: '[7]', TAIL: '[5]', temp: '[5]', p: '[40]'});
});

// The other locals, in a region of their own: cariDLL's count as it
// counts, marked at the step that wrote it.
test('lists the other locals of the step shown, marking those it wrote', async () => {
    const page = await open({width: 1366, height: 768});
    await run(page, ...threeNodes, 'jejak', 'cari 12');
    const region = page.getByRole('region', {name: 'Variabel'});
    const shown = () => region.locator('[data-var]').evaluateAll((all) =>
        all.map((v) => `${v.textContent}${v.dataset.changed === undefined ? '' : ' *'}`));
    const at = (text) => page.locator('#jejak li', {hasText: text}).first().click();
    await at('langkah = 0');
    assert.deepEqual(await shown(), ['value = 12', 'langkah = 0 *']);
    await at('[7].data == 12 ? tidak');
    assert.deepEqual(await shown(), ['value = 12', 'langkah = 0', 'ketemu = false']);
    await at('langkah = 1');
    assert.deepEqual(await shown(), ['value = 12', 'langkah = 1 *', 'ketemu = false']);
    // The last step: it found 12.
    await page.locator('#jejak li').last().click();
    assert.deepEqual(await shown(), ['value = 12', 'langkah = 2', 'ketemu = true *']);
    await run(page, 'jejak', 'kanan 1');
    assert.equal(await region.isVisible(), false);
});

test('shows the source beside the drawing, marks the step\'s line as Mundur and Maju go, and goes to a line\'s step', async () => {
    const page = await open({width: 1366, height: 768});
    const source = readFileSync(new URL('../../src/list.cpp', import.meta.url), 'utf8').replace(/\n$/, '').split('\n');
    const code = page.getByRole('region', {name: 'Kode'});
    const lines = code.locator('li[data-line]');
    assert.equal(await lines.count(), source.length);
    assert.equal(await lines.nth(40).textContent(), source[40]);
    const marked = async () => code.locator('[aria-current="true"]').evaluateAll((all) =>
        all.map((li) => li.dataset.line));
    assert.deepEqual(await marked(), []);

    await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kanan 12');
    // The last step, TAIL = [12], is taken on line 42, marked; no step lies
    // between two lines, so none is framed.
    assert.deepEqual(await marked(), ['42']);
    assert.equal(await code.locator('[data-batas]').count(), 0);
    const mundur = page.getByRole('button', {name: 'Mundur'});
    await mundur.click();
    assert.equal(await currentStep(page), '[40].next = [12]');
    assert.deepEqual(await marked(), ['41']);
    await mundur.click();
    assert.deepEqual(await marked(), ['40']);
    await page.getByRole('button', {name: 'Maju'}).click();
    assert.deepEqual(await marked(), ['41']);
    // The marked line is in view inside the panel, and the page has not
    // scrolled.
    const inView = await code.locator('[aria-current="true"]').evaluate((li) => {
        const box = li.closest('ol').getBoundingClientRect();
        const r = li.getBoundingClientRect();
        return r.top >= box.top && r.bottom <= box.bottom;
    });
    assert.ok(inView, 'the marked line is out of the panel\'s view');
    assert.equal(await page.evaluate(() => scrollY), 0);

    // A click on a line goes to the first step taken on it.
    await lines.nth(35).click();
    assert.equal(await currentStep(page), 'baca [7].next: [40]');
    assert.deepEqual(await marked(), ['36']);
    await lines.nth(23).click();
    assert.equal(await currentStep(page), 'node baru [12]');
});

// A change of the pointers that the module places between two steps (as
// the console's GCC build does) is framed by the lines around it, never
// marked as one line, even when both are the same line; stepping away from
// it clears the frame. The page's module places every step on its line, so
// the test has the page read the last step of kanan 12 (TAIL = [12], line
// 42) as such a change.
test('frames a change of the pointers between the lines around it, and clears the frame when stepping away', async () => {
    const page = await open({width: 1366, height: 768});
    const code = page.getByRole('region', {name: 'Kode'});
    const lines = (mark) => code.locator(`[${mark}]`).evaluateAll((all) => all.map((li) => li.dataset.line));
    for (const [dari, sampai, text, framed] of [[41, 43, 'antara baris 41 dan 43', ['41', '43']],
                                                [42, 42, 'antara baris 42 dan 42', ['42']]]) {
        await page.evaluate(([d, s]) => {
            const letak = Kode.letak;
            Kode.letak = (lines) => {
                const l = letak(lines);
                return l.tepat && l.dari === 42 ? {dari: d, sampai: s, tepat: false} : l;
            };
        }, [dari, sampai]);
        await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kanan 12');
        const step = page.locator('#jejak [aria-current="step"]');
        assert.equal(await step.textContent(), 'TAIL = [12]');
        assert.equal(await step.getAttribute('data-baris'), text);
        assert.deepEqual(await lines('data-batas'), framed);
        assert.deepEqual(await lines('aria-current'), []);
        await page.getByRole('button', {name: 'Mundur'}).click();
        assert.deepEqual(await lines('data-batas'), []);
        assert.deepEqual(await lines('aria-current'), ['41']);
        await page.getByRole('button', {name: 'Maju'}).click();
        assert.deepEqual(await lines('data-batas'), framed);
        await page.evaluate(() => location.reload());
        await page.waitForFunction(() => document.documentElement.dataset.siapMs);
    }
});

// A browser too old to unpack the module says so, instead of loading for
// ever.
test('says which browser it needs where the module cannot be unpacked', async () => {
    const context = await pages.browser.newContext();
    try {
        await context.addInitScript(() => {
            delete window.DecompressionStream;
        });
        const page = await context.newPage();
        await page.goto(pathToFileURL(pagePath).href);
        const input = page.getByRole('textbox', {name: 'Perintah'});
        await page.waitForFunction(() => document.getElementById('perintah').placeholder.includes('Chrome'));
        assert.equal(await input.isDisabled(), true);
        assert.match(await output(page), /Modul tidak bisa dimuat/);
    } finally {
        await context.close();
    }
});

// A browser without Uint8Array.fromBase64 (Firefox before 133, Safari
// before 18.2) unpacks the module the older way.
test('unpacks the module where Uint8Array.fromBase64 is missing', async () => {
    const context = await pages.browser.newContext();
    try {
        await context.addInitScript(() => {
            delete Uint8Array.fromBase64;
        });
        const page = await context.newPage();
        await page.goto(pathToFileURL(pagePath).href);
        await page.locator('html[data-siap-ms]').waitFor({state: 'attached'});
        await run(page, 'kanan 5');
        assert.deepEqual(await nodes(page), [[5, 0]]);
    } finally {
        await context.close();
    }
});

// The README's picture: stepping back through kanan 22, the new node's prev
// written, the node not linked in yet.
// Moving to a step animates what it changed, in about a quarter of a
// second; under reduced motion nothing moves. Stepping fast never queues
// the animations: each drawing's end with it.
test('moves what a step changed smoothly, and nothing where the reader asks for less motion', async () => {
    for (const reducedMotion of ['no-preference', 'reduce']) {
        const page = await open({width: 1366, height: 768}, {reducedMotion});
        await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kiri 3');
        const mundur = page.getByRole('button', {name: 'Mundur'});
        await mundur.click();  // [40].prev = [3]: a link grows in
        const started = Number(await page.locator('#gambar').getAttribute('data-animasi'));
        // The animations' own durations, as the page declares them: no time
        // measured on the clock.
        const longest = await page.evaluate(() => Math.max(0, ...document.getAnimations()
            .map((a) => a.effect.getComputedTiming().duration)));
        if (reducedMotion === 'reduce') {
            assert.equal(started, 0);
            assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
            continue;
        }
        assert.ok(started > 0, `${started} animations`);
        assert.ok(longest >= 150 && longest <= 400, `${longest} ms`);
        await mundur.focus();
        for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowLeft');
        const running = await page.evaluate(() => document.getAnimations().length);
        const last = Number(await page.locator('#gambar').getAttribute('data-animasi'));
        assert.ok(running <= last, `${running} running, ${last} started by the last step`);
    }
});

// The focus stays on a step button when the one it was on becomes
// disabled, at either end; it never falls to the page's body.
test('keeps the focus on a step button at the first and the last step', async () => {
    const page = await open();
    await run(page, 'kanan 7', 'jejak', 'kanan 40');
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const steps = await traceSteps(page);
    await page.getByRole('button', {name: 'Mundur'}).focus();
    await page.keyboard.press('Home');
    assert.equal(await focused(), 'maju');
    for (let i = 1; i < steps.length; ++i) await page.keyboard.press('Enter');  // Maju, to the last step
    assert.equal(await currentStep(page), 'TAIL = [40]');
    assert.equal(await focused(), 'mundur');
    await page.keyboard.press('Home');
    assert.equal(await focused(), 'maju');
});

// Stepping leaves Keluaran where the reader scrolled it; a command scrolls
// it to its end.
test('keeps the output where it was scrolled while stepping', async () => {
    const page = await open({width: 1366, height: 768});
    await run(page, ...Array.from({length: 30}, (_, i) => `kanan ${i}`), 'tampil', 'jejak', 'kiri 5');
    const log = page.getByRole('log', {name: 'Keluaran'});
    await log.evaluate((e) => { e.scrollTop = 0; });
    await page.getByRole('button', {name: 'Mundur'}).click();
    await page.keyboard.press('ArrowLeft');
    assert.equal(await log.evaluate((e) => e.scrollTop), 0);
    await run(page, 'tampil');
    assert.ok(await log.evaluate((e) => e.scrollTop + e.clientHeight >= e.scrollHeight - 1));
});

// Presentation, by its button or by P outside the command line: the
// drawing, the code and the trace take the screen; the command line, the
// output and the legend give way, and come back.
test('gives the drawing, the code and the trace the screen in presentation', async () => {
    const page = await open({width: 1920, height: 1080});
    await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kanan 12');
    const shown = () => page.evaluate(() => Object.fromEntries(
        ['.perintah', '.keluaran', '.keterangan', 'header', '#kanvas', '#baris-kode', '#jejak'].map((s) => {
            const r = document.querySelector(s).getBoundingClientRect();
            return [s, r.width > 0 && r.height > 0 ? Math.round(r.width * r.height) : 0];
        })));
    const before = await shown();
    const button = page.getByRole('button', {name: 'Presentasi'});
    await button.click();
    assert.equal(await button.getAttribute('aria-pressed'), 'true');
    const during = await shown();
    for (const s of ['.perintah', '.keluaran', '.keterangan', 'header']) assert.equal(during[s], 0, `${s} still shown`);
    for (const s of ['#kanvas', '#jejak']) assert.ok(during[s] > before[s], `${s}: ${before[s]} -> ${during[s]}`);
    assert.ok(during['#baris-kode'] > 0);
    await page.keyboard.press('p');
    assert.equal(await button.getAttribute('aria-pressed'), 'false');
    assert.deepEqual(await shown(), before);
    await page.keyboard.press('P');
    assert.equal(await button.getAttribute('aria-pressed'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await button.getAttribute('aria-pressed'), 'false');
    // Typed in the command line, p is a letter.
    await page.getByRole('textbox', {name: 'Perintah'}).press('p');
    assert.equal(await button.getAttribute('aria-pressed'), 'false');
});

// The note of the steps left out of a long trace has a line of its own,
// above the step after them and its number.
test('gives the note of the steps left out a line of its own', async () => {
    const page = await open();
    for (let i = 1; i <= 25; ++i) await run(page, `kiri ${i}`);
    await run(page, 'jejak', 'kanan 0');
    const note = await page.locator('#jejak li[data-celah]').evaluate((li) => {
        const before = getComputedStyle(li, '::before');
        return {position: before.position, top: before.top, room: parseFloat(getComputedStyle(li).paddingTop),
            line: parseFloat(getComputedStyle(li).lineHeight) || parseFloat(getComputedStyle(li).fontSize) * 1.2};
    });
    assert.equal(note.position, 'absolute');
    assert.equal(note.top, '0px');
    assert.ok(note.room >= note.line * 0.95, `${note.room} px above the step for a line of ${note.line} px`);
});

// A handout: printed to A4, the page gives the code, with the lines the
// operation took marked, the trace with the step shown marked, and the
// drawing, black on white; pdftotext (Debian's poppler-utils) reads the
// text back.
test('prints a handout: the code, the trace with its step marked, and the drawing', async () => {
    const page = await open({width: 1366, height: 768});
    await run(page, 'kanan 7', 'kanan 40', 'jejak', 'kanan 12');
    await page.getByRole('button', {name: 'Mundur'}).click();
    const [caption, words] = await Promise.all(['#posisi .tahap', '#posisi .kalimat'].map((s) =>
        page.locator(s).textContent()));
    await page.emulateMedia({media: 'print'});
    const printed = await page.evaluate(() => {
        const code = document.getElementById('baris-kode');
        const step = document.querySelector('#jejak [aria-current="step"]');
        const style = getComputedStyle(step);
        return {codeWhole: code.scrollHeight <= code.clientHeight + 1 && code.getBoundingClientRect().height > 0,
            taken: code.querySelectorAll('[data-dilalui]').length,
            stepColour: style.color, stepOutline: style.outlineStyle, stepBackground: style.backgroundColor,
            drawing: document.getElementById('gambar').getBoundingClientRect().height,
            hidden: ['.perintah', '.keluaran'].filter((s) => document.querySelector(s).getBoundingClientRect().height === 0)};
    });
    assert.ok(printed.codeWhole, 'the code box holds every line');
    assert.ok(printed.taken >= 8, `${printed.taken} lines marked as taken`);
    assert.equal(printed.stepColour, 'rgb(0, 0, 0)');
    assert.equal(printed.stepOutline, 'solid');
    assert.ok(printed.drawing > 50);
    assert.deepEqual(printed.hidden, ['.perintah', '.keluaran']);
    const pdf = path.join(os.tmpdir(), `antrian-${process.pid}.pdf`);
    await page.pdf({path: pdf, format: 'A4'});
    let text;
    try {
        text = execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
    } catch (error) {
        throw new Error(`pdftotext (Debian's poppler-utils) could not read the handout: ${error.message}`);
    } finally {
        rmSync(pdf, {force: true});
    }
    const folded = text.replace(/\s+/g, ' ');
    for (const expected of ['void insertKANAN(std::int32_t value) {', '[40].next = [12]', caption, words]) {
        assert.ok(folded.includes(expected.replace(/\s+/g, ' ')), `the handout has no "${expected}"`);
    }
    assert.doesNotMatch(text, /Jalankan|Keluaran/);
});

test('saves a screenshot of a step in the middle of an insertion', async () => {
    const page = await open({width: 1280, height: 720});
    await run(page, 'kanan 7', 'kanan 40', 'kanan 12', 'jejak', 'kanan 22');
    await page.getByRole('button', {name: 'Mundur'}).click();
    await page.getByRole('button', {name: 'Mundur'}).click();
    await page.screenshot({path: screenshot});
    console.log(`screenshot: ${screenshot}`);
});
