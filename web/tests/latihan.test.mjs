// Learning by doing, in the page in Chromium (as page.test.mjs, whose
// browser.mjs it shares): a scenario in the address, Salin tautan and a
// session saved and opened, Tebak answered by mouse and by keyboard, Putar,
// and an earlier operation stepped through again.
//
//   node --test latihan.test.mjs
//   ANTRIAN_PAGE, CHROMIUM   as in browser.mjs

import assert from 'node:assert/strict';
import {writeFileSync, mkdtempSync, readFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {checkedPages, pagePath, run} from './browser.mjs';

const pages = checkedPages();

// Opens the page at `fragment` (its address's part from #, as given) and
// waits for its module and the commands there.
async function open(fragment = '', options = {}) {
    const {page} = await pages.open({width: 1366, height: 768}, options, pagePath, fragment);
    await page.locator('html:not([data-sibuk])').waitFor();
    return page;
}

const outputLines = (page) => page.locator('#keluaran > *').allTextContents();
const steps = (page) => page.locator('#jejak li').allTextContents();
const current = (page) => page.locator('#jejak [aria-current="step"]').textContent();
const question = (page) => page.getByRole('region', {name: 'Tebakan'});
const choices = (page) => question(page).getByRole('button');
const verdict = (page) => page.locator('#hasil-tebak').textContent();

test('runs the scenario in its address, each refused line refused, and Salin tautan gives it back', async () => {
    const page = await open('#kanan%2040;kanan 12;jejak;foo;kanan%20' + '9'.repeat(300) + ';kiri%2010');
    const lines = await outputLines(page);
    assert.deepEqual(lines.filter((l) => l.startsWith('jelajah> ')).map((l) => l.slice(9, 30)),
        ['kanan 40', 'kanan 12', 'jejak', 'foo', 'kanan ' + '9'.repeat(15), 'kiri 10']);
    assert.ok(lines.includes('Perintah tidak dikenal: foo. Ketik bantuan untuk daftar perintah.'), lines.join('\n'));
    assert.ok(lines.some((l) => /256/.test(l)), 'the long line is not refused for its length');
    // The list and the trace the scenario built.
    assert.deepEqual(await steps(page), ['value = 10', 'node baru [10]', 'temp = [10]', '[10].next = [40]',
        '[40].prev = [10]', 'HEAD = [10]']);
    await page.getByRole('button', {name: 'Salin tautan'}).click();
    const shown = await page.locator('#tautan').textContent();
    const link = shown.slice(shown.indexOf('file:'));
    assert.equal(new URL(link).hash, '#kanan%2040;kanan%2012;jejak;kiri%2010');
    // The link replays the session.
    const again = await open(new URL(link).hash);
    assert.deepEqual(await steps(again), await steps(page));
});

test('runs at most 200 commands of a scenario, and saves and opens a session as a file', async () => {
    const page = await open('#' + Array.from({length: 205}, (_, n) => `kanan%20${n}`).join(';'));
    const lines = await outputLines(page);
    assert.ok(lines.includes('Skenario memuat 205 perintah; hanya 200 yang pertama dijalankan.'));
    assert.equal(lines.filter((l) => l.startsWith('jelajah> ')).length, 200);
    await run(page, 'hapus', 'jejak', 'kanan 7');
    const download = page.waitForEvent('download');
    await page.getByRole('button', {name: 'Simpan perintah'}).click();
    const saved = readFileSync(await (await download).path(), 'utf8').split('\n');
    assert.deepEqual(saved.slice(-4), ['hapus', 'jejak', 'kanan 7', '']);
    assert.equal(saved.length, 204);

    const folder = mkdtempSync(path.join(os.tmpdir(), 'antrian-sesi-'));
    writeFileSync(path.join(folder, 'pelajaran.txt'), 'jejak\r\nkanan 40\nbar\nkiri 5\n');
    const fresh = await open();
    const chooser = fresh.waitForEvent('filechooser');
    await fresh.getByRole('button', {name: 'Buka perintah'}).click();
    await (await chooser).setFiles(path.join(folder, 'pelajaran.txt'));
    await fresh.locator('#jejak li', {hasText: 'HEAD = [5]'}).waitFor();
    assert.ok((await outputLines(fresh)).includes('Perintah tidak dikenal: bar. Ketik bantuan untuk daftar perintah.'));
});

test('Tebak asks each step of kanan 22 before it is shown, lists no step ahead, and says the score', async () => {
    const page = await open('#kanan%2040;kanan%2012;jejak');
    await page.getByRole('button', {name: 'Tebak'}).click();
    assert.equal(await page.getByRole('button', {name: 'Tebak'}).getAttribute('aria-pressed'), 'true');
    await run(page, 'kanan 22');
    // The first step is shown; nothing after it is listed.
    assert.deepEqual(await steps(page), ['value = 22']);
    const maju = page.getByRole('button', {name: 'Maju'});
    await maju.click();
    assert.match(await question(page).locator('#tanya').textContent(), /^Tahap 2: Node baru mana yang dibuat\?/);
    assert.deepEqual(await steps(page), ['value = 22'], 'a step is listed before it is answered');
    // Right: the step is shown, and said right in words.
    await choices(page).filter({hasText: /^node baru \[22\]$/}).click();
    assert.equal(await verdict(page), 'Benar: node baru [22].');
    assert.equal(await current(page), 'node baru [22]');
    // Wrong: said so, with what happened.
    await maju.click();
    await choices(page).filter({hasText: /^temp = \[40\]$/}).click();
    assert.equal(await verdict(page), 'Salah: yang terjadi temp = [22], bukan temp = [40].');
    assert.equal(await current(page), 'temp = [22]');
    // Mundur goes back, and a step answered is not asked again.
    await page.getByRole('button', {name: 'Mundur'}).click();
    await maju.click();
    assert.equal(await current(page), 'temp = [22]');
    assert.equal(await choices(page).count(), 0);
    // A node clicked in the drawing picks the choices that point at it.
    await maju.click();
    await page.locator('#gambar .node[data-name="[40]"]').click();
    assert.match(await page.evaluate(() => document.activeElement.textContent), / = \[40\]$/);
    await choices(page).filter({hasText: 'last = [40]'}).click();
    // The rest answered right; a read is shown unasked on the way.
    for (const right of ['last = [12]', '[22].prev = [12]', '[12].next = [22]', 'TAIL = [22]']) {
        await maju.click();
        if (await choices(page).count() === 0) await maju.click();
        await choices(page).filter({hasText: right}).click();
    }
    assert.equal(await verdict(page), 'Benar: TAIL = [22]. Selesai: 6 dari 7 benar.');
    assert.equal((await steps(page)).length, 10);
    assert.equal(await current(page), 'TAIL = [22]');
});

test('Tebak by keyboard alone: the choices take the focus, Enter answers, and Maju has it back', async () => {
    const page = await open('#kanan%2040;jejak');
    await page.getByRole('button', {name: 'Tebak'}).focus();
    await page.keyboard.press('Enter');
    await run(page, 'cari 40');
    await page.getByRole('button', {name: 'Maju'}).focus();
    // Enter on Maju until the comparison is asked; the question before it
    // (where `node` is set) answered with Enter on its first choice.
    const asked = () => question(page).locator('#tanya').textContent();
    for (let n = 0; n < 8 && !/data ==/.test(await asked()); ++n) await page.keyboard.press('Enter');
    assert.match(await question(page).locator('#tanya').textContent(), /\[40\]\.data == 40 \? Ya atau tidak\?/);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'ya');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');  // tidak: wrong
    assert.equal(await verdict(page), 'Salah: yang terjadi ya, bukan tidak.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'maju');
    await page.keyboard.press('Enter');
    // The last step, asked of no one, ends the operation with its score.
    assert.equal(await current(page), 'ketemu = true');
    assert.match(await verdict(page), /Selesai: [01] dari 2 benar\.$/);
});

test('Putar plays to the last step and stops; Space pauses it', async () => {
    const page = await open('#kanan%2040;kanan%2012;jejak;kanan%2022');
    const putar = page.getByRole('button', {name: 'Putar'});
    await page.getByRole('combobox', {name: 'Kecepatan Putar'}).selectOption('250');
    await page.locator('#jejak li').first().click();
    await putar.click();
    assert.equal(await putar.getAttribute('aria-pressed'), 'true');
    await page.waitForFunction(() => document.querySelector('#putar').getAttribute('aria-pressed') === 'false',
        null, {timeout: 20000});
    assert.equal(await current(page), 'TAIL = [22]');
    // From the last step it starts again at the first; Space pauses.
    await putar.click();
    await page.locator('#kanvas').click();
    await page.keyboard.press(' ');
    assert.equal(await putar.getAttribute('aria-pressed'), 'false');
    const paused = await current(page);
    await page.waitForTimeout(600);
    assert.equal(await current(page), paused);
    assert.notEqual(paused, 'TAIL = [22]');
});

test('keeps the session\'s traced operations, and steps through an earlier one again', async () => {
    const page = await open('#kanan%2040;jejak;kanan%2012;cari%2012;kiri%205');
    const chosen = page.getByRole('combobox', {name: 'Operasi sebelumnya'});
    assert.deepEqual(await chosen.locator('option').allTextContents(), ['1. kanan 12', '2. cari 12', '3. kiri 5']);
    await chosen.selectOption({label: '1. kanan 12'});
    assert.equal(await current(page), 'TAIL = [12]');
    assert.equal((await steps(page))[0], 'value = 12');
    await page.getByRole('button', {name: 'Mundur'}).click();
    assert.equal(await current(page), '[40].next = [12]');
    // The drawing is that step's: 12 not linked in yet.
    assert.deepEqual(await page.$$eval('#gambar [data-value]:not([data-pointer])', (all) =>
        all.map((n) => [n.dataset.value, n.dataset.step ?? null])), [['40', '0'], ['12', '1']]);
});
