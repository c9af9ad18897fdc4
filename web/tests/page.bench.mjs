// The page's speed on the clock, for HACKING.md's figures: run it by hand,
// on an idle machine, after building the page (cmake --workflow --preset web):
//
//   node page.bench.mjs [openings]      (in web/tests; 20 openings by default)
//
// Each opening loads the page, notes when it was ready (data-siap-ms), then
// runs kiri 1 to kiri 12 and notes how long each command and its drawing
// took (data-waktu-perintah-ms); the first command after loading does some
// work once, and is counted apart. Then the page's first answer: opened
// afresh, kanan 5 typed the moment its command line takes it, until node
// [5] is drawn, beside when the line was taken and when the module was
// ready (data-siap-ms). Last, one page runs 200,000 kiri and then one
// command more. The tests bound CPU time instead (page.test.mjs).

import {pathToFileURL} from 'node:url';

import {commandMs, launch, open, pagePath, readyMs, run} from './browser.mjs';

const openings = Number(process.argv[2] ?? 20);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const figures = (values) =>
    `median ${median(values).toFixed(1)} ms, from ${Math.min(...values).toFixed(1)} to ` +
    `${Math.max(...values).toFixed(1)} ms`;

const browser = await launch();
try {
    const ready = [];
    const first = [];
    const commands = [];
    for (let i = 0; i < openings; ++i) {
        const {page} = await open(browser);
        ready.push(await readyMs(page));
        await run(page, 'kiri 0');
        first.push(await commandMs(page));
        await run(page, 'hapus');
        for (let n = 1; n <= 12; ++n) {
            await run(page, `kiri ${n}`);
            commands.push(await commandMs(page));
        }
        await page.context().close();
    }

    const taken = [];
    const moduleReady = [];
    const answered = [];
    for (let i = 0; i < openings; ++i) {
        const context = await browser.newContext({viewport: {width: 1366, height: 768}});
        const fresh = await context.newPage();
        const started = Date.now();
        await fresh.goto(pathToFileURL(pagePath).href, {waitUntil: 'commit'});
        const box = fresh.getByRole('textbox', {name: 'Perintah', exact: true});
        await box.waitFor({state: 'visible'});
        while (!(await box.isEnabled())) await new Promise((resolve) => setTimeout(resolve, 2));
        taken.push(Date.now() - started);
        await box.fill('kanan 5');
        await box.press('Enter');
        await fresh.locator('svg [data-value="5"]:not([data-pointer])').first().waitFor({state: 'attached'});
        answered.push(Date.now() - started);
        moduleReady.push(await readyMs(fresh));
        await context.close();
    }

    const {page} = await open(browser);
    const built = await page.evaluate(() => {
        const start = performance.now();
        for (let i = 0; i < 200000; ++i) window.antrian.jalankan('kiri 7');
        return performance.now() - start;
    });
    await run(page, 'kiri 7');
    const long = [];
    for (let n = 0; n < 10; ++n) {
        await run(page, 'kiri 8');
        long.push(await commandMs(page));
    }
    await page.context().close();

    console.log(`${pagePath}, ${openings} openings:`);
    console.log(`  ready:                                    ${figures(ready)}`);
    console.log(`  the first command after loading:          ${figures(first)}`);
    console.log(`  a command and its drawing, 1 to 12 nodes: ${figures(commands)}`);
    console.log(`  opened afresh, the command line takes keys: ${figures(taken)}`);
    console.log(`    the module ready:                       ${figures(moduleReady)}`);
    console.log(`    kanan 5, typed at once, drawn:          ${figures(answered)}`);
    console.log(`  200,000 kiri from the console:            ${built.toFixed(0)} ms`);
    console.log(`  then a command and its drawing:           ${figures(long)}`);
} finally {
    await browser.close();
}
