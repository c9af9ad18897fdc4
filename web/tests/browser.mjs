// The page in Debian's Chromium, headless, driven by playwright-core (which
// downloads no browser): what the page's tests and its benchmark share.
//
//   ANTRIAN_PAGE=path/to/antrian.html  the page (default: build/web's)
//   ANTRIAN_LEARNER_PAGE=path          the page built from a learner's list
//                                      laid out otherwise (its tests are
//                                      skipped without it)
//   CHROMIUM=path/to/chromium          the browser (default: /usr/bin/chromium)

import assert from 'node:assert/strict';
import path from 'node:path';
import {after, afterEach, before} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

let chromium;
try {
    ({chromium} = await import('playwright-core'));
} catch {
    throw new Error('playwright-core is missing: run `npm ci` in web/tests first');
}

const here = path.dirname(fileURLToPath(import.meta.url));
export const pagePath = path.resolve(process.env.ANTRIAN_PAGE ?? path.join(here, '../../build/web/antrian.html'));
// The page built from a learner's list, laid out otherwise (for the tests
// of its lines), when the build made it.
export const learnerPagePath = process.env.ANTRIAN_LEARNER_PAGE
    ? path.resolve(process.env.ANTRIAN_LEARNER_PAGE) : null;

export function launch() {
    return chromium.launch({
        executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
        // As root, and with no network: no sandbox, and none of Chromium's
        // own connections.
        args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-quic'],
    });
}

// A new page in `context` that may ask for nothing but what `allowed` (a
// test of the address) lets through: every other request is refused and
// noted in `outside`, and every error or warning the page shows in `errors`.
export async function guardedPage(context, allowed) {
    const outside = [];
    const errors = [];
    await context.route('**/*', (route) => {
        if (allowed(route.request().url())) return route.continue();
        outside.push(route.request().url().slice(0, 100));
        return route.abort();
    });
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warning') errors.push(message.text());
    });
    return {page, outside, errors};
}

// Opens the page in a context of its own and waits until its module is
// ready (data-siap-ms). Every request for anything but the page itself is refused and
// noted in `outside`; every error or warning the page shows, in `errors`.
// `options` are the context's further options (a phone's, say); `file` is
// the page's file, opened at `fragment` (its address's part from #, if any).
export async function open(browser, viewport = {width: 1280, height: 900}, options = {}, file = pagePath,
    fragment = '') {
    const pageUrl = pathToFileURL(file).href;
    // Motion is reduced unless a test asks for it, so that what a test
    // measures is where a shape ends, not where it is on its way there.
    const context = await browser.newContext({viewport, reducedMotion: 'reduce', ...options});
    const {page, outside, errors} = await guardedPage(context, (url) => url === pageUrl);
    page.on('requestfailed', (request) => {
        if (request.url() !== pageUrl && !outside.includes(request.url().slice(0, 100))) {
            outside.push(request.url().slice(0, 100));
        }
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(pageUrl + fragment);
    await page.locator('html[data-siap-ms]').waitFor({state: 'attached'});
    return {page, outside, errors, cdp};
}

// What a file of the page's tests shares: one browser, launched before its
// first test and closed after its last, and after each test every page the
// test opened with `open` checked (it asked for nothing outside its file
// and showed no error) and closed. Gives {browser, open}: `open` is the
// one above with no browser to pass.
export function checkedPages() {
    const shared = {browser: null};
    let opened = [];
    before(async () => {
        shared.browser = await launch();
    });
    after(async () => {
        await shared.browser?.close();
    });
    afterEach(async () => {
        const these = opened;
        opened = [];
        for (const {page, outside, errors} of these) {
            assert.deepEqual(outside, [], 'the page asked for something outside its file');
            assert.deepEqual(errors, [], 'the page showed an error');
            await page.context().close();
        }
    });
    shared.open = async (...args) => {
        const opening = await open(shared.browser, ...args);
        opened.push(opening);
        return opening;
    };
    return shared;
}

// The CPU time, in ms, that the page's main thread has used so far: its
// script, style, layout and painting. Unlike the time on the clock, a busy
// machine does not stretch it.
export async function cpuMs(cdp) {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'ThreadTime').value * 1000;
}

// Types each line into the command line and presses Enter.
export async function run(page, ...lines) {
    const input = page.getByRole('textbox', {name: 'Perintah'});
    for (const line of lines) {
        await input.fill(line);
        await input.press('Enter');
        // A module in a worker (the workshop's) answers later: the page is
        // busy until then.
        await page.locator('html:not([data-sibuk])').waitFor();
    }
}

// The figures the page notes on <html>: when it was ready, in ms after it
// began to load, and how long the last command and its drawing took.
export async function readyMs(page) {
    return Number(await page.evaluate(() => document.documentElement.dataset.siapMs));
}

export async function commandMs(page) {
    return Number(await page.evaluate(() => document.documentElement.dataset.waktuPerintahMs));
}
