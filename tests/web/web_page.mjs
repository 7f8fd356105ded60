// The browser build as the browser test and scripts/measure-web see it: the site
// served by scripts/serve-web, the system's Chromium driven by puppeteer-core, and
// the game's page: its main canvas, the slot dialog's canvas, the script hook.
//
// Whether the page shows what it should is decided against the game itself: the
// script hook (src/frontend/web/web_script.h) plays the same steps on the virtual
// clock inside the same page and writes its frames, and the canvas must show them.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The exit status CTest reads as "skipped".
export const SKIPPED = 77;

export function chromiumPath() {
    return process.env.CHROMIUM || '/usr/bin/chromium';
}

// Why the browser cannot be tried here, or null when it can.
export function missingPiece(site) {
    if (!existsSync(chromiumPath())) return `no Chromium at ${chromiumPath()} (apt install chromium)`;
    if (!existsSync(join(sourceDir, 'node_modules', 'puppeteer-core')))
        return 'puppeteer-core is not installed (scripts/install-deps runs npm ci)';
    if (!existsSync(join(site, 'index.html'))) return `no browser build at ${site} (make web)`;
    return null;
}

// scripts/serve-web on a free port; resolves to { url, stop } once it listens.
export function startServer(site) {
    const server = spawn(join(sourceDir, 'scripts', 'serve-web'), ['0', site], {
        env: { ...process.env, SERVE_WEB_QUIET: '1' },
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    return new Promise((resolve, reject) => {
        server.on('error', reject);
        server.on('exit', (code) => reject(new Error(`serve-web ended with status ${code}`)));
        createInterface({ input: server.stdout }).once('line', (url) =>
            resolve({ url, stop: () => server.kill() }),
        );
    });
}

export async function openBrowser() {
    const { default: puppeteer } = await import('puppeteer-core');
    return puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        // Root in a container has no user namespaces for Chromium's sandbox.
        args: ['--no-sandbox'],
        defaultViewport: { width: 1024, height: 768 },
        // The walkthrough is one long call into the page.
        protocolTimeout: 600_000,
    });
}

// Places in the main window's client area (below the menu bar), as the game lays
// them out: the picture's middle (a click there skips the logo and the opening),
// the title's two choices, the message strip, and the mark that pulses after page
// 16's text while the game waits for the click.
export const places = {
    picture: [256, 284],
    newGame: [330, 209],
    resume: [330, 257],
    strip: [248, 424],
    page16Mark: { x: 380, y: 378, width: 28, height: 26 },
    // Everything above the message strip: the scene and the action buttons.
    aboveStrip: { x: 0, y: 0, width: 640, height: 376 },
};
// In the slot dialog: slot 1's line.
export const slot1 = [248, 28];
// On the menu bar (frame coordinates): the system menu and its first item, save.
export const systemMenu = [77, 10];
export const saveItem = [94, 32];

// What runs in the page before its own scripts: it watches the main canvas at
// every animation frame until the logo shows and notes when (in the page's
// milliseconds since the navigation), and offers the helpers the test calls.
export function pageProbe() {
    const probe = { logoAt: null, references: {} };
    window.kiriProbe = probe;
    const main = () => {
        const c = document.querySelector('.kiri-window:not(.kiri-box) canvas');
        return c && c.width > 0 ? c : null;
    };
    probe.main = main;
    probe.box = () => document.querySelector('.kiri-window.kiri-box:not([hidden]) canvas');
    probe.pixels = (canvas) =>
        canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    // The logo: letters lit in the middle of the lower half of a black window,
    // nearly nothing lit elsewhere (the opening's pictures light everything).
    probe.logoShows = (canvas) => {
        const d = probe.pixels(canvas);
        const top = canvas.height - 480;
        let letters = 0;
        let elsewhere = 0;
        for (let y = top; y < canvas.height; ++y) {
            for (let x = 0; x < canvas.width; ++x) {
                const i = 4 * (y * canvas.width + x);
                if (Math.max(d[i], d[i + 1], d[i + 2]) < 40) continue;
                if (x >= 180 && x < 470 && y >= top + 275 && y < top + 330) ++letters;
                else ++elsewhere;
            }
        }
        return letters >= 200 && elsewhere < 3000;
    };
    const watch = () => {
        const c = main();
        // The driver makes the canvas's context itself, at its first frame.
        if (c && window.Module && Module.times && Module.times.firstFrame && probe.logoShows(c)) {
            probe.logoAt = performance.now();
            return;
        }
        requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);

    // Plays a script through the hook once all files are in; its frames (written
    // with `screenshot /tmp/kiri-references/NAME.png`) are kept under NAME.
    probe.playScript = async (text, names) => {
        await Module.filesReady;
        FS.mkdirTree('/tmp/kiri-references');
        const started = performance.now();
        const reply = JSON.parse(Module.ccall('kiri_run_script', 'string', ['string'], [text]));
        reply.ms = performance.now() - started;
        if (reply.status !== 0) return reply;
        for (const name of names) {
            const png = FS.readFile(`/tmp/kiri-references/${name}.png`);
            const bitmap = await createImageBitmap(new Blob([png], { type: 'image/png' }));
            const c = new OffscreenCanvas(bitmap.width, bitmap.height);
            const g = c.getContext('2d');
            g.drawImage(bitmap, 0, 0);
            probe.references[name] = g.getImageData(0, 0, bitmap.width, bitmap.height);
        }
        return reply;
    };
    // The pixels of the main canvas that differ from reference `name` within
    // `only` (client coordinates; the whole frame when absent), the rectangles of
    // `except` left out: { count, box }.
    probe.differences = (name, only, except) => {
        const c = main();
        const ref = probe.references[name];
        if (!c || c.width !== ref.width || c.height !== ref.height)
            return { count: -1, box: 'the canvas is not the size of the reference' };
        const top = c.height - 480;
        const inside = (r, x, y) => x >= r.x && x < r.x + r.width && y >= r.y + top && y < r.y + top + r.height;
        const d = probe.pixels(c);
        const box = [c.width, c.height, -1, -1];
        let count = 0;
        for (let y = 0; y < c.height; ++y) {
            for (let x = 0; x < c.width; ++x) {
                if (only && !inside(only, x, y)) continue;
                if ((except || []).some((r) => inside(r, x, y))) continue;
                const i = 4 * (y * c.width + x);
                if (d[i] === ref.data[i] && d[i + 1] === ref.data[i + 1] && d[i + 2] === ref.data[i + 2]) continue;
                ++count;
                box[0] = Math.min(box[0], x);
                box[1] = Math.min(box[1], y);
                box[2] = Math.max(box[2], x);
                box[3] = Math.max(box[3], y);
            }
        }
        return { count, box };
    };
    // The names of the save files in the browser's storage (IndexedDB, through
    // emscripten's IDBFS: one database per mounted folder).
    probe.storedSaves = () =>
        new Promise((resolve, reject) => {
            const open = indexedDB.open('/data/save');
            open.onerror = () => reject(open.error);
            open.onsuccess = () => {
                const db = open.result;
                if (!db.objectStoreNames.contains('FILE_DATA')) return resolve([]);
                const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
                keys.onsuccess = () => resolve(keys.result.map((k) => String(k).split('/').pop()));
                keys.onerror = () => reject(keys.error);
            };
        });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` (a function of the page) until it returns something true;
// throws with `what` after `seconds`.
export async function waitFor(page, what, seconds, probe, ...args) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
        const value = await page.evaluate(probe, ...args);
        if (value) return value;
        if (Date.now() > until) throw new Error(`${what}: not within ${seconds} s`);
        await sleep(50);
    }
}

// Polls `probe` (a function here, in node) as waitFor does.
export async function poll(what, seconds, probe) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
        const value = probe();
        if (value) return value;
        if (Date.now() > until) throw new Error(`${what}: not within ${seconds} s`);
        await sleep(50);
    }
}

// What the page said on its console and the errors it threw, for a report.
export const pageLog = [];

// The game's page in a new tab, once its first frame shows.
export async function openGame(browser, url) {
    const page = await browser.newPage();
    page.on('pageerror', (e) => pageLog.push(`error thrown: ${e.message}`));
    page.on('console', (m) => pageLog.push(`console ${m.type()}: ${m.text()}`));
    page.on('response', (r) => {
        if (r.status() >= 400) pageLog.push(`HTTP ${r.status()}: ${r.url()}`);
    });
    await page.evaluateOnNewDocument(pageProbe);
    await page.goto(url);
    await waitForFirstFrame(page);
    return page;
}

export async function waitForFirstFrame(page) {
    await waitFor(page, 'the first frame', 60, () => window.Module && Module.times && Module.times.firstFrame);
}

// A click at (x, y) of a window's frame; `which` is 'main' (client coordinates,
// below the menu bar), 'menu' (frame coordinates of the main window) or 'box'
// (the slot dialog's client coordinates).
export async function click(page, which, [x, y]) {
    const at = await pagePoint(page, which, [x, y]);
    await page.mouse.click(at[0], at[1]);
}

// The wheel turned by deltaY (as a browser's wheel event counts: positive
// towards the player) with the pointer at (x, y) of a window, as for click.
export async function wheel(page, which, [x, y], deltaY) {
    const at = await pagePoint(page, which, [x, y]);
    await page.mouse.move(at[0], at[1]);
    await page.mouse.wheel({ deltaY });
}

async function pagePoint(page, which, [x, y]) {
    const at = await page.evaluate(
        (which, x, y) => {
            const c = which === 'box' ? kiriProbe.box() : kiriProbe.main();
            if (!c) return null;
            const r = c.getBoundingClientRect();
            const top = which === 'main' ? c.height - 480 : 0;
            return [r.left + ((x + 0.5) * r.width) / c.width, r.top + ((y + top + 0.5) * r.height) / c.height];
        },
        which,
        x,
        y,
    );
    if (!at) throw new Error(`no ${which} window to click on`);
    return at;
}

// Whether the main canvas shows reference `name`: at most `tolerance` pixels
// differ within `only` (client coordinates; the whole frame when absent), the
// rectangles of `except` left out. Returns the difference.
async function compare(page, name, { only = null, except = [], tolerance = 0 } = {}) {
    const d = await page.evaluate((n, o, e) => kiriProbe.differences(n, o, e), name, only, except);
    d.shows = d.count >= 0 && d.count <= tolerance;
    d.text = `${d.count} pixels differ within ${JSON.stringify(d.box)}`;
    return d;
}

// Waits until the main canvas shows reference `name` (see compare).
export async function waitForFrame(page, name, seconds, how) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
        const d = await compare(page, name, how);
        if (d.shows) return;
        if (Date.now() > until) throw new Error(`the canvas does not show ${name} within ${seconds} s: ${d.text}`);
        await sleep(100);
    }
}

// The frames the game shows on the way from the title to its first free play
// (the hallway, page 37), made by the script hook: `title`, `page16` (its text
// typed, waiting for the click) and `hall`.
export const referenceScript = `
skip
screenshot /tmp/kiri-references/title.png
newgame
expect page 16
until phase 10 max 20000
screenshot /tmp/kiri-references/page16.png
advance max 300000
expect page 37
screenshot /tmp/kiri-references/hall.png
`;

export async function makeReferences(page) {
    const reply = await page.evaluate(
        (s) => kiriProbe.playScript(s, ['title', 'page16', 'hall']),
        referenceScript,
    );
    if (reply.status !== 0) throw new Error(`the reference script failed: ${reply.errors}`);
}

// From the logo to the title, with one click on the picture.
export async function skipToTitle(page) {
    await click(page, 'main', places.picture);
    await waitForFrame(page, 'title', 30);
}

// From the title to the first text of a new game (page 16), typed out.
export async function startNewGame(page) {
    await click(page, 'main', places.newGame);
    await waitForFrame(page, 'page16', 30, { except: [places.page16Mark] });
}

// Clicks the message strip until the hallway shows in free play: its text all
// there, no mark waiting for a click. The clicks come further apart than the
// double-click time, as a script's clicks do.
export async function playToFreePlay(page) {
    const until = Date.now() + 120_000;
    for (;;) {
        const d = await compare(page, 'hall');
        if (d.shows) return;
        if (Date.now() > until) throw new Error(`no free play in the hallway within 120 s: ${d.text}`);
        await click(page, 'main', places.strip);
        await sleep(600);
    }
}

// When the logo showed, in the page's milliseconds since the navigation.
export async function logoTime(page, seconds) {
    return waitFor(page, 'the logo', seconds, () => kiriProbe.logoAt);
}
