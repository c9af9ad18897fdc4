// The workshop's compile-to-explorer on the clock, side by side with the
// console's rebuild of its explorer from the same file, for HACKING.md's
// figures: run it by hand, on an idle machine, after building the workshop
// (cmake --workflow --preset bengkel):
//
//   node bengkel.bench.mjs [rounds]      (in web/tests; 10 rounds by default)
//
// The console's explorer is the clang preset's, built from a learner's
// list.cpp (tests/learner/list_correct.cpp, copied) in build/bench-bengkel,
// configured there the first time. Each round touches the file and rebuilds
// antrian-jelajah (`cmake --build`, one job, as a learner's quick loop
// does), then, in the workshop, changes the editor's text by a blank and
// presses Kompilasi, until the explorer of the new file answers its first
// command (kanan 5 drawn), and says where that time went: the compile that
// judges the file (with its link), the traced build, and the explorer's
// frame until its module is ready. The first round of each warms up and is
// left out.

import {execFileSync} from 'node:child_process';
import {copyFileSync, existsSync, mkdirSync, readFileSync, utimesSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launch} from './browser.mjs';

const rounds = Number(process.argv[2] ?? 10);
const here = path.dirname(fileURLToPath(import.meta.url));
const project = path.join(here, '../..');
const pagePath = path.resolve(process.env.ANTRIAN_BENGKEL ??
                              path.join(project, 'build/bengkel/bengkel/bengkel.html'));
const build = path.join(project, 'build/bench-bengkel');
const learner = path.join(build, 'list.cpp');

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const figures = (values) => `median ${median(values).toFixed(0)} ms, from ${Math.min(...values).toFixed(0)} ` +
    `to ${Math.max(...values).toFixed(0)} ms`;

if (!existsSync(path.join(build, 'CMakeCache.txt'))) {
    mkdirSync(build, {recursive: true});
    copyFileSync(path.join(project, 'tests/learner/list_correct.cpp'), learner);
    execFileSync('cmake', ['--preset', 'clang', '-B', build, `-DANTRIAN_LIST_SOURCE=${learner}`],
                 {cwd: project, stdio: 'ignore'});
}
execFileSync('cmake', ['--build', build, '--target', 'antrian-jelajah', '-j'], {stdio: 'ignore'});

const browser = await launch();
try {
    const page = await browser.newPage({viewport: {width: 1366, height: 768}});
    await page.goto(pathToFileURL(pagePath).href);
    const compile = page.getByRole('button', {name: 'Kompilasi'});
    const ready = () => compile.and(page.locator(':enabled')).waitFor({timeout: 300000});
    await ready();
    const editor = page.getByRole('textbox', {name: 'list.cpp'});
    const text = readFileSync(learner, 'utf8');
    const consoleTimes = [];
    const workshopTimes = [];
    const parts = {judged: [], traced: [], frame: [], answer: []};
    for (let round = 0; round <= rounds; ++round) {
        const now = new Date();
        utimesSync(learner, now, now);
        let started = performance.now();
        execFileSync('cmake', ['--build', build, '--target', 'antrian-jelajah'], {stdio: 'ignore'});
        const consoleMs = performance.now() - started;

        await editor.fill(text + ' '.repeat(round % 2));
        started = performance.now();
        await compile.click();
        const frame = page.frameLocator('#bingkai');
        await frame.locator('html[data-siap-ms]').waitFor({timeout: 300000});
        await ready();
        const shown = performance.now();
        const command = frame.getByRole('textbox', {name: 'Perintah'});
        await command.fill('kanan 5');
        await command.press('Enter');
        await frame.locator('svg [data-value="5"]:not([data-pointer])').first().waitFor({timeout: 60000});
        const workshopMs = performance.now() - started;
        const html = await page.evaluate(() => ({...document.documentElement.dataset}));
        const frameMs = await frame.locator('html').evaluate((e) => Number(e.dataset.siapMs));
        await frame.getByRole('button', {name: 'hapus'}).click();
        if (round === 0) continue;
        consoleTimes.push(consoleMs);
        workshopTimes.push(workshopMs);
        parts.judged.push(Number(html.kompilasiMs));
        parts.traced.push(Number(html.jelajahMs));
        parts.frame.push(frameMs);
        parts.answer.push(workshopMs - (shown - started));
    }
    console.log(`console, cmake --build of antrian-jelajah:     ${figures(consoleTimes)}`);
    console.log(`workshop, Kompilasi to the explorer answering: ${figures(workshopTimes)}`);
    console.log(`  of which the compile that judges the file: ${figures(parts.judged)}`);
    console.log(`           the traced build:                 ${figures(parts.traced)}`);
    console.log(`           the frame until its module ready: ${figures(parts.frame)}`);
    console.log(`           kanan 5 typed and drawn:          ${figures(parts.answer)}`);
    console.log(`the workshop takes ${(median(workshopTimes) / median(consoleTimes)).toFixed(2)} times as long`);
} finally {
    await browser.close();
}
