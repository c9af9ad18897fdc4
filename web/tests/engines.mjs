// The three browser engines a learner may have, each from Debian's packages
// and driven without a browser download, behind one small interface, so
// that one scenario runs alike in each:
//
//   Chromium   /usr/bin/chromium, by playwright-core (as the other tests)
//   Firefox    /usr/bin/firefox-esr, by puppeteer-core over WebDriver BiDi
//   WebKit     WebKitGTK's MiniBrowser, by WebKitWebDriver under xvfb-run,
//              in plain WebDriver over HTTP
//
// A tab (`Engine.open`) offers:
//   goto(url)                 opens the address
//   evaluate(fn, arg)         runs fn(arg) in the page (or the frame entered)
//                             and gives its result, which must be JSON
//   type(selector, text)      types text in the element, then Enter
//   click(selector)           clicks the element
//   press(selector, key)      presses one key ('Escape', 'Enter') in it,
//                             where `keyboard` is true
//   enter(selector)/leave()   goes into the <iframe> named, and back out
//   waitFor(fn, arg, ms)      until fn(arg) in the page is true
//   errors()                  the errors the page has shown so far
//   close()
// WebKitWebDriver passes on no console message, so there the errors are
// gathered by the page itself: a listener each tab adds as it opens a page
// (an error thrown before the page's first script ran is not seen there).
//
//   CHROMIUM, FIREFOX=path, WEBKIT_MINIBROWSER=path   the browsers

import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import net from 'node:net';

import {launch as launchChromium} from './browser.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port no one listens on now.
export function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const {port} = server.address();
            server.close(() => resolve(port));
        });
    });
}

// What each tab adds to a page it opens: the errors it shows, kept where
// errors() finds them.
function gatherErrors() {
    if (window.antrianGalatUji) return;
    window.antrianGalatUji = [];
    addEventListener('error', (e) => window.antrianGalatUji.push(String(e.message)));
    addEventListener('unhandledrejection', (e) => window.antrianGalatUji.push(String(e.reason)));
}

// Polls `check(arg)` in the tab until it is true, or fails after `ms`.
async function poll(tab, check, arg, ms) {
    const until = Date.now() + ms;
    for (;;) {
        if (await tab.evaluate(check, arg)) return;
        if (Date.now() > until) throw new Error(`waited ${ms} ms for ${check}`);
        await wait(100);
    }
}

// A tab over playwright's or puppeteer's page: both have frames, evaluate
// and element handles alike.
class PageTab {
    constructor(page, closeAll) {
        this.page = page;
        this.frame = page.mainFrame();
        this.closeAll = closeAll;
        this.keyboard = true;
        this.shown = [];
        page.on('pageerror', (error) => this.shown.push(error.message));
        page.on('console', (message) => {
            if (message.type() === 'error') this.shown.push(message.text());
        });
    }
    async goto(url) {
        await this.page.goto(url);
        this.frame = this.page.mainFrame();
    }
    evaluate(fn, arg) { return this.frame.evaluate(fn, arg); }
    async element(selector) {
        const found = await this.frame.waitForSelector(selector);
        if (!found) throw new Error(`no ${selector}`);
        return found;
    }
    async type(selector, text) {
        const input = await this.element(selector);
        await input.type(text);
        await input.press('Enter');
    }
    async click(selector) { await (await this.element(selector)).click(); }
    async press(selector, key) { await (await this.element(selector)).press(key); }
    async enter(selector) { this.frame = await (await this.element(selector)).contentFrame(); }
    async leave() { this.frame = this.page.mainFrame(); }
    waitFor(check, arg, ms = 60000) { return poll(this, check, arg, ms); }
    async errors() { return this.shown; }
    close() { return this.closeAll(); }
}

// A tab over a WebDriver session at `base`.
class WebDriverTab {
    constructor(base, session, closeAll) {
        this.base = `${base}/session/${session}`;
        this.closeAll = closeAll;
        this.keyboard = true;
    }
    async send(method, where, body) {
        const answer = await fetch(this.base + where, {
            method, headers: {'Content-Type': 'application/json'}, body: body && JSON.stringify(body),
        });
        const {value} = await answer.json();
        if (value?.error) throw new Error(`WebDriver ${where}: ${value.error}: ${value.message}`);
        return value;
    }
    async goto(url) {
        this.keyboard = true;
        await this.send('POST', '/url', {url});
        await this.send('POST', '/execute/sync', {script: `(${gatherErrors})()`, args: []});
    }
    evaluate(fn, arg) {
        return this.send('POST', '/execute/sync', {script: `return (${fn})(arguments[0])`, args: [arg ?? null]});
    }
    async element(selector) {
        const until = Date.now() + 30000;
        for (;;) {
            try {
                return await this.send('POST', '/element', {using: 'css selector', value: selector});
            } catch (error) {
                if (Date.now() > until) throw error;
                await wait(100);
            }
        }
    }
    async keys(selector, text) {
        const id = Object.values(await this.element(selector))[0];
        await this.send('POST', `/element/${id}/value`, {text});
    }
    // WebKit's driver can neither focus nor click an element in a frame of
    // another origin (on a file: page, each file is one): there, a click
    // is the element's own click(), a line goes in through its form as
    // Enter would send it, and no key can be pressed (`keyboard` false).
    async type(selector, text) {
        if (!this.keyboard) {
            await this.evaluate(([s, t]) => {
                const input = document.querySelector(s);
                input.value = t;
                input.form.requestSubmit();
            }, [selector, text]);
            return;
        }
        await this.click(selector);
        await this.keys(selector, `${text}\uE007`);
    }
    press(selector, key) {
        if (!this.keyboard) throw new Error(`no key can be pressed in ${selector} here`);
        const codes = {Enter: '\uE007', Escape: '\uE00C'};
        return this.keys(selector, codes[key]);
    }
    async click(selector) {
        if (!this.keyboard) {
            await this.evaluate((s) => document.querySelector(s).click(), selector);
            return;
        }
        // In view first, as a reader scrolls to it: WebKit's driver clicks
        // where an element inside a scrolled box was, not where it is.
        const element = await this.element(selector);
        await this.send('POST', '/execute/sync', {script: 'arguments[0].scrollIntoView({block: "center"})',
            args: [element]});
        await this.send('POST', `/element/${Object.values(element)[0]}/click`, {});
    }
    async enter(selector) {
        this.keyboard = await this.evaluate((s) => document.querySelector(s).contentDocument !== null, selector);
        await this.send('POST', '/frame', {id: await this.element(selector)});
        await this.send('POST', '/execute/sync', {script: `(${gatherErrors})()`, args: []});
    }
    leave() {
        this.keyboard = true;
        return this.send('POST', '/frame/parent', {});
    }
    waitFor(check, arg, ms = 60000) { return poll(this, check, arg, ms); }
    errors() { return this.evaluate(() => window.antrianGalatUji ?? []); }
    close() { return this.closeAll(); }
}

async function chromium() {
    const browser = await launchChromium();
    const context = await browser.newContext({viewport: {width: 1366, height: 768}, reducedMotion: 'reduce'});
    const page = await context.newPage();
    return {tab: new PageTab(page, () => browser.close()), version: `Chromium ${browser.version()}`};
}

async function firefox() {
    let puppeteer;
    try {
        puppeteer = (await import('puppeteer-core')).default;
    } catch {
        throw new Error('puppeteer-core is missing: run `npm ci` in web/tests first');
    }
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
        headless: true,
        defaultViewport: {width: 1366, height: 768},
        // No update, telemetry or remote settings: a test makes no
        // connection of its own.
        extraPrefsFirefox: {'app.update.enabled': false, 'network.connectivity-service.enabled': false},
    });
    const page = await browser.newPage();
    const version = (await browser.version()).replace('firefox/', 'Firefox ');
    return {tab: new PageTab(page, () => browser.close()), version};
}

const miniBrowsers = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser'];

async function webkit() {
    const binary = process.env.WEBKIT_MINIBROWSER ?? miniBrowsers.find((b) => existsSync(b));
    if (!binary) throw new Error('WebKitGTK\'s MiniBrowser is missing: install webkit2gtk-driver');
    const port = await freePort();
    // Its own process group, so that close() ends the X server with it.
    const driver = spawn('xvfb-run', ['-a', '-s', '-screen 0 1366x768x24', 'WebKitWebDriver', `--port=${port}`],
        {stdio: 'ignore', detached: true});
    const stop = () => {
        try {
            process.kill(-driver.pid, 'SIGTERM');
        } catch { /* gone already */ }
    };
    const base = `http://127.0.0.1:${port}`;
    try {
        for (let tries = 0; ; ++tries) {
            try {
                if ((await (await fetch(`${base}/status`)).json()).value?.ready) break;
            } catch (error) {
                if (tries > 300) throw new Error(`WebKitWebDriver did not start: ${error.message}`);
            }
            await wait(100);
        }
        const answer = await (await fetch(`${base}/session`, {
            method: 'POST', headers: {'Content-Type': 'application/json'},
            body: JSON.stringify({capabilities: {alwaysMatch: {
                'webkitgtk:browserOptions': {binary, args: ['--automation']},
            }}}),
        })).json();
        const {sessionId, capabilities} = answer.value;
        if (!sessionId) throw new Error(`no WebKit session: ${JSON.stringify(answer.value)}`);
        const tab = new WebDriverTab(base, sessionId, async () => {
            await fetch(`${base}/session/${sessionId}`, {method: 'DELETE'}).catch(() => {});
            stop();
        });
        await tab.send('POST', '/window/rect', {width: 1366, height: 768}).catch(() => {});
        return {tab, version: `WebKitGTK ${capabilities.browserVersion}`};
    } catch (error) {
        stop();
        throw error;
    }
}

// The engines by name, each a function that opens a browser and gives
// {tab, version}.
export const engines = {Chromium: chromium, Firefox: firefox, WebKit: webkit};

// Serves `folder` over HTTP on a free port of the loopback, with Python's
// http.server, as a school's web server would: gives {url, close}.
export async function serve(folder) {
    const port = await freePort();
    const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
        {stdio: 'ignore'});
    const url = `http://127.0.0.1:${port}/`;
    for (let tries = 0; ; ++tries) {
        try {
            await fetch(url, {method: 'HEAD'});
            break;
        } catch (error) {
            if (tries > 100 || server.exitCode !== null) throw new Error(`http.server did not start: ${error.message}`);
            await wait(100);
        }
    }
    return {url, close: () => server.kill()};
}
