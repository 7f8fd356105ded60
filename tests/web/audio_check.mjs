// Checks web/audio.js in the system's Chromium: the one-channel effects, the
// songs' end reports (one for a song that plays to its end, none for a stop or a
// replaced song, a stopped song going on where it stopped), the synthesiser's
// sound, and sound waiting for the first click. Both of the synthesiser's homes
// are checked: the AudioWorklet and the page's own thread.
//
//   node tests/web/audio_check.mjs [--cpu SECONDS]
//
// Run from the repository's root after a native build (it plays the songs, the
// sounds and the soundfont of build/data). With --cpu it also measures what the
// tab costs while a song plays and once the page is quiet.
import { createServer } from 'node:http';
import { readFile, readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const root = process.cwd();
const cpuSeconds = process.argv.includes('--cpu') ? Number(process.argv[process.argv.indexOf('--cpu') + 1]) : 0;

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.mjs': 'text/javascript',
    '.wav': 'audio/wav',
    '.mid': 'audio/midi',
    '.sf2': 'application/octet-stream',
};

function serve() {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        readFile(join(root, path), (error, data) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
            response.end(data);
        });
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0;
function check(what, ok, detail = '') {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
    if (!ok) ++failures;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function launch(autoplay) {
    return puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', `--autoplay-policy=${autoplay}`],
    });
}

// Sound waits for the first click: sounds before it are dropped, the song asked
// for starts with it, and the note shows until then.
async function checkUnlocking(base) {
    const browser = await launch('document-user-activation-required'); // the browsers' own
    try {
        const page = await browser.newPage();
        const told = new Promise((resolve) => page.on('console', (message) => {
            if (message.text().startsWith('before-click ')) resolve(message.text().slice(13));
        }));
        await page.goto(`${base}/tests/web/audio_check.html?before-click`);
        const before = JSON.parse(await told);
        check('locked: the sound is dropped and the note shows',
            !before.unlocked && !before.sounding && before.note, JSON.stringify(before));
        await sleep(500);
        await page.mouse.click(200, 200);
        await page.waitForFunction(() => KiriAudio.unlocked && KiriAudio.debug().fontLoaded, { timeout: 10000 });
        const after = await page.evaluate(async () => ({
            note: !document.getElementById('audio-note').hidden,
            level: await peak(KiriAudio.debug().musicOutput, 1500),
        }));
        check('unlocked by a click: the note goes, the waiting song sounds',
            !after.note && after.level > 0.01, JSON.stringify(after));
    } finally {
        await browser.close();
    }
}

async function checkMode(base, mode) {
    const browser = await launch('no-user-gesture-required');
    try {
        const page = await browser.newPage();
        page.on('console', (message) => {
            if (message.type() === 'error' || message.type() === 'warning') console.log(`  [page] ${message.text()}`);
        });
        page.on('pageerror', (error) => console.log(`  [page error] ${error.message}`));
        await page.goto(`${base}/tests/web/audio_check.html?mode=${mode}`);
        await page.evaluate(() => KiriAudio.prefetch());

        // A half-second song plays to its end: one report. Played again it starts
        // from its beginning and ends once more.
        const once = await page.evaluate(async () => {
            KiriAudio.openSong(makeSong([[0, 96, 60]]));
            const t0 = performance.now();
            KiriAudio.playSong(1);
            await new Promise((resolve) => setTimeout(resolve, 2500));
            const first = ends.map((end) => ({ run: end.run, ms: Math.round(end.at - t0) }));
            const t1 = performance.now();
            KiriAudio.playSong(2);
            await new Promise((resolve) => setTimeout(resolve, 1500));
            const second = ends.slice(first.length).map((end) => ({ run: end.run, ms: Math.round(end.at - t1) }));
            ends.length = 0;
            return { first, second, mode: KiriAudio.debug().mode, font: KiriAudio.debug().fontLoaded };
        });
        check(`${mode}: the synthesiser runs where asked`, once.mode === mode && once.font, JSON.stringify(once));
        check(`${mode}: a song reaching its end is reported once`,
            once.first.length === 1 && once.first[0].run === 1, JSON.stringify(once.first));
        check(`${mode}: played again after its end it starts over and ends once`,
            once.second.length === 1 && once.second[0].run === 2 && once.second[0].ms >= 450,
            JSON.stringify(once.second));

        // A note never released does not keep the song going.
        const held = await page.evaluate(async () => {
            KiriAudio.openSong(makeSong([[0, null, 60], [0, 48, 64]]));
            const t0 = performance.now();
            KiriAudio.playSong(3);
            await new Promise((resolve) => setTimeout(resolve, 1500));
            const got = ends.map((end) => ({ run: end.run, ms: Math.round(end.at - t0) }));
            ends.length = 0;
            return got;
        });
        check(`${mode}: a note left on does not hold the end back`,
            held.length === 1 && held[0].run === 3 && held[0].ms < 1000, JSON.stringify(held));

        // A six-second song stopped at two seconds: no report. Played again it goes
        // on from there, so it ends about four seconds later, not six.
        const long = [];
        for (let beat = 0; beat < 12; ++beat) long.push([beat * 96, 90, 60 + (beat % 5)]);
        const resumed = await page.evaluate(async (notes) => {
            KiriAudio.openSong(makeSong(notes));
            KiriAudio.playSong(4);
            await new Promise((resolve) => setTimeout(resolve, 2000));
            KiriAudio.stopSong();
            await new Promise((resolve) => setTimeout(resolve, 1000));
            const afterStop = ends.length;
            const t0 = performance.now();
            KiriAudio.playSong(5);
            await new Promise((resolve) => setTimeout(resolve, 5500));
            const got = ends.map((end) => ({ run: end.run, ms: Math.round(end.at - t0) }));
            ends.length = 0;
            return { afterStop, got };
        }, long);
        check(`${mode}: a stopped song is not reported`, resumed.afterStop === 0, JSON.stringify(resumed));
        check(`${mode}: a stopped song goes on where it stopped`,
            resumed.got.length === 1 && resumed.got[0].run === 5 && resumed.got[0].ms > 3000 &&
                resumed.got[0].ms < 5000,
            JSON.stringify(resumed.got));

        // A song replaced while it plays is not reported; the new one is, once.
        const replaced = await page.evaluate(async (notes) => {
            KiriAudio.openSong(makeSong(notes));
            KiriAudio.playSong(6);
            await new Promise((resolve) => setTimeout(resolve, 500));
            KiriAudio.openSong(makeSong([[0, 48, 72]]));
            KiriAudio.playSong(7);
            await new Promise((resolve) => setTimeout(resolve, 7000));
            const got = ends.map((end) => end.run);
            ends.length = 0;
            return got;
        }, long);
        check(`${mode}: a replaced song is not reported, its successor once`,
            replaced.length === 1 && replaced[0] === 7, JSON.stringify(replaced));

        // The game's first song through the game's soundfont sounds, and stops.
        const levels = await page.evaluate(async () => {
            const output = KiriAudio.debug().musicOutput;
            KiriAudio.openSong(await bytes('/build/data/bgm1.mid'));
            KiriAudio.playSong(8);
            const playing = await peak(output, 2000);
            KiriAudio.stopSong();
            await new Promise((resolve) => setTimeout(resolve, 1000)); // the reverb dies away
            const stopped = await peak(output, 500);
            return { playing, stopped, ends: ends.length };
        });
        check(`${mode}: bgm1 sounds through music.sf2 and is silent once stopped`,
            levels.playing > 0.02 && levels.stopped < 0.001 && levels.ends === 0, JSON.stringify(levels));
    } finally {
        await browser.close();
    }
}

// The effects: one channel, a new sound cuts the old, a stop stops, a file that
// is no sound chimes.
async function checkEffects(base) {
    const browser = await launch('no-user-gesture-required');
    try {
        const page = await browser.newPage();
        await page.goto(`${base}/tests/web/audio_check.html`);
        const got = await page.evaluate(async () => {
            const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
            const logo = await bytes('/build/data/logo.wav');
            const click = await bytes('/build/data/sound00.wav');
            await wait(300); // the device starts
            const out = {};
            KiriAudio.playSound(logo);
            const output = KiriAudio.debug().effectsOutput;
            out.logo = await peak(output, 300);
            KiriAudio.playSound(click); // 40 ms: once it is over, nothing sounds
            await wait(200);
            out.afterCut = { playing: KiriAudio.debug().soundPlaying, level: await peak(output, 300) };
            KiriAudio.playSound(logo);
            await wait(100);
            KiriAudio.stopSound();
            out.afterStop = { playing: KiriAudio.debug().soundPlaying, level: await peak(output, 300) };
            KiriAudio.playSound(null);
            out.missing = await peak(output, 150);
            await wait(300);
            KiriAudio.playSound(new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]));
            await wait(50);
            out.garbage = await peak(output, 150);
            return out;
        });
        check('effects: a sound plays', got.logo > 0.01, JSON.stringify(got.logo));
        check('effects: a new sound cuts the one playing',
            !got.afterCut.playing && got.afterCut.level < 1e-4, JSON.stringify(got.afterCut));
        check('effects: a stop stops', !got.afterStop.playing && got.afterStop.level < 1e-4,
            JSON.stringify(got.afterStop));
        check('effects: a missing file and a file that is no sound chime',
            got.missing > 0.05 && got.garbage > 0.05, JSON.stringify({ missing: got.missing, garbage: got.garbage }));
    } finally {
        await browser.close();
    }
}

// A page that loads the soundfont itself hands it over; the song waits for it.
async function checkHandedSoundfont(base) {
    const browser = await launch('no-user-gesture-required');
    try {
        const page = await browser.newPage();
        await page.goto(`${base}/tests/web/audio_check.html?handed`);
        const got = await page.evaluate(async () => {
            KiriAudio.openSong(await bytes('/build/data/bgm1.mid'));
            KiriAudio.playSong(1);
            const output = () => KiriAudio.debug().musicOutput;
            while (!output()) await new Promise((resolve) => setTimeout(resolve, 20));
            const before = await peak(output(), 500);
            KiriAudio.setSoundfont(await bytes('/build/data/music.sf2'));
            await new Promise((resolve) => setTimeout(resolve, 300));
            return { before, after: await peak(output(), 1500) };
        });
        check('a soundfont handed over by the page: silent before, sounding after',
            got.before < 1e-4 && got.after > 0.02, JSON.stringify(got));
    } finally {
        await browser.close();
    }
}

// Processor time of every process of the browser over a stretch, in seconds.
function cpuOf(pids) {
    const tick = 100; // USER_HZ
    let total = 0;
    for (const pid of pids) {
        try {
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            total += (Number(fields[11]) + Number(fields[12])) / tick;
        } catch {
            // the process has gone
        }
    }
    return total;
}

function browserPids(rootPid) {
    const pids = [rootPid];
    for (let i = 0; i < pids.length; ++i) {
        try {
            const children = readFileSync(`/proc/${pids[i]}/task/${pids[i]}/children`, 'utf8').trim();
            if (children) pids.push(...children.split(' ').map(Number));
        } catch {
            // the process has gone
        }
    }
    return pids;
}

async function measureCpu(base, mode, seconds) {
    const browser = await launch('no-user-gesture-required');
    try {
        const page = await browser.newPage();
        const session = await page.createCDPSession();
        await session.send('Performance.enable');
        await page.goto(`${base}/tests/web/audio_check.html?mode=${mode}`);
        await page.evaluate(async () => {
            KiriAudio.openSong(await bytes('/build/data/bgm1.mid'));
            KiriAudio.onSongEnd = (run) => KiriAudio.playSong(run + 1); // the game's loop
            KiriAudio.playSong(1);
        });
        await page.waitForFunction(() => KiriAudio.debug().fontLoaded, { timeout: 10000 });
        await sleep(1000);
        const measure = async (what) => {
            const pids = browserPids(browser.process().pid);
            const metric = async () => Object.fromEntries(
                (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
            const m0 = await metric();
            const c0 = cpuOf(pids);
            await sleep(seconds * 1000);
            const m1 = await metric();
            const c1 = cpuOf(pids);
            console.log(`cpu ${mode} ${what}: browser processes ${(100 * (c1 - c0) / seconds).toFixed(1)}% ` +
                `of a core; page thread tasks ${(100 * (m1.TaskDuration - m0.TaskDuration) / seconds).toFixed(1)}%, ` +
                `scripts ${(100 * (m1.ScriptDuration - m0.ScriptDuration) / seconds).toFixed(1)}%`);
        };
        await measure('while bgm1 plays');
        await page.evaluate(() => {
            KiriAudio.onSongEnd = null;
            KiriAudio.stopSong();
        });
        await sleep(4000); // the device is let go
        await measure('quiet, after the song');
    } finally {
        await browser.close();
    }
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
try {
    await checkUnlocking(base);
    await checkEffects(base);
    for (const mode of ['worklet', 'script']) await checkMode(base, mode);
    await checkHandedSoundfont(base);
    if (cpuSeconds > 0) for (const mode of ['worklet', 'script']) await measureCpu(base, mode, cpuSeconds);
} finally {
    server.close();
}
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
