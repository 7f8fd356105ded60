// The browser build in Chromium, as a player meets it, and the script hook.
//
// usage: node browser_test.mjs play|walkthrough SITE_DIR
//   play         the page loads and the logo shows; a click reaches the title;
//                初めから types page 16; the story is clicked on to the hallway and
//                saved in slot 1 through the menu and the slot dialog; the save is
//                in the browser's storage, survives a reload of the page and loads
//                from the title. On the way F12 downloads a screenshot, the wheel
//                over the scene opens the text log, and the read pages the game
//                keeps beside the settings survive the reload.
//   walkthrough  the whole walkthrough (tests/walkthrough/walkthrough.script)
//                plays through the script hook to its closing click; a script
//                that saves leaves the player's saves alone; the game on the
//                canvas goes on undisturbed; the page composes the title and the
//                hallway's typed text under its open menus as the desktop does
//                (the desktop's reference frames: the title to the pixel, the
//                hallway within 16 pixels, its FreeType being another version).
// Exits with 77 (skipped) when Chromium, puppeteer-core or the browser build is
// missing, saying which.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as web from './web_page.mjs';

const [mode, site] = process.argv.slice(2);
if (!['play', 'walkthrough'].includes(mode) || !site) {
    console.error('usage: node browser_test.mjs play|walkthrough SITE_DIR');
    process.exit(2);
}
const missing = web.missingPiece(site);
if (missing) {
    console.log(`skipped: ${missing}`);
    process.exit(web.SKIPPED);
}

const started = Date.now();
function step(text) {
    console.log(`- ${((Date.now() - started) / 1000).toFixed(1).padStart(5)} s  ${text}`);
}

async function play(browser, url) {
    let page = await web.openGame(browser, url);
    step('the logo shows');
    await web.logoTime(page, 20);
    await web.makeReferences(page);
    step('a click on the picture reaches the title');
    await web.skipToTitle(page);
    step('初めから types page 16');
    await web.startNewGame(page);
    step('clicks on the message strip reach the hallway in free play');
    await web.playToFreePlay(page);

    step('F12 downloads a screenshot');
    const downloads = mkdtempSync(join(tmpdir(), 'kiri-downloads-'));
    try {
        const cdp = await browser.target().createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        await page.keyboard.press('F12');
        const shot = await web.poll('a downloaded screenshot', 10, () => readdirSync(downloads).find(
            (n) => /^kirimiya_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.png$/.test(n)));
        const png = readFileSync(join(downloads, shot));
        if (png.subarray(1, 4).toString() !== 'PNG') throw new Error(`${shot} is not a PNG file`);
    } finally {
        rmSync(downloads, { recursive: true, force: true });
    }

    step('the wheel turned up over the scene opens the text log');
    await web.wheel(page, 'main', web.places.picture, -100);
    await web.waitFor(page, 'the text log over the scene', 10,
        (r) => kiriProbe.differences('hall', r).count > 5000, web.places.aboveStrip);
    await page.keyboard.press('Escape');
    await web.waitForFrame(page, 'hall', 10, { only: web.places.aboveStrip });

    step('the menu saves in slot 1');
    await web.click(page, 'menu', web.systemMenu);
    await web.click(page, 'menu', web.saveItem);
    await web.waitFor(page, 'the slot dialog', 10, () => kiriProbe.box());
    await web.click(page, 'box', web.slot1);
    await page.keyboard.press('Enter');
    await web.waitFor(page, 'save1.cnt in the browser\'s storage', 10, async () =>
        (await kiriProbe.storedSaves()).includes('save1.cnt'));

    step('after a reload, the title loads slot 1');
    await page.reload();
    await web.waitForFirstFrame(page);
    await web.makeReferences(page);
    await web.skipToTitle(page);
    await web.click(page, 'main', web.places.resume);
    await web.waitFor(page, 'the slot dialog', 10, () => kiriProbe.box());
    await web.click(page, 'box', web.slot1);
    await page.keyboard.press('Enter');
    await web.waitForFrame(page, 'hall', 30, { only: web.places.aboveStrip });
    step('the read pages kept in the browser\'s storage survived the reload');
    const kept = await page.evaluate(() => FS.readdir('/config'));
    if (!kept.includes('read-pages.dat')) throw new Error(`the settings folder holds only ${kept.join(', ')}`);
    return page;
}

// The first lines of tests/headless/reference_frames.script, against the desktop's
// references copied into the page's file system.
const desktopFrames = `
skip
expect frame /tmp/desktop-frames/title.png
newgame
advance max 300000
expect page 37
key alt+c
key up
key right
expect frame /tmp/desktop-frames/hallway_menu.png within 16
`;

async function walkthrough(browser, url) {
    const page = await web.openGame(browser, url);
    const script = readFileSync(join(web.sourceDir, 'tests', 'walkthrough', 'walkthrough.script'), 'utf8');
    step('the walkthrough plays through the script hook');
    const reply = await page.evaluate((s) => kiriProbe.playScript(s, []), script);
    if (reply.output) console.log(reply.output.trimEnd());
    if (reply.status !== 0) throw new Error(`the walkthrough failed (status ${reply.status}):\n${reply.errors}`);
    console.log(`  played in ${(reply.ms / 1000).toFixed(2)} s`);
    step("a script's save stays out of the player's saves");
    const save = 'newgame\nadvance max 300000\nmenu save\nclickon SaveD.Label1\nanswer yes\nexpect file save/save1.cnt\n';
    const saved = await page.evaluate((s) => kiriProbe.playScript(s, []), save);
    if (saved.status !== 0) throw new Error(`the saving script failed:\n${saved.errors}`);
    const playerSaves = await page.evaluate(() => FS.readdir('/data/save').filter((n) => n.endsWith('.cnt')));
    if (playerSaves.length) throw new Error(`the player's save folder holds ${playerSaves.join(', ')}`);
    step("the page's frames are the desktop's: the title, the hallway's text and menus");
    const frames = {};
    for (const name of ['title', 'hallway_menu'])
        frames[name] = readFileSync(join(web.sourceDir, 'tests', 'headless', 'frames', `${name}.png`)).toString('base64');
    const same = await page.evaluate((pngs, s) => {
        FS.mkdirTree('/tmp/desktop-frames');
        for (const [name, png] of Object.entries(pngs))
            FS.writeFile(`/tmp/desktop-frames/${name}.png`, Uint8Array.from(atob(png), (c) => c.charCodeAt(0)));
        return kiriProbe.playScript(s, []);
    }, frames, desktopFrames);
    if (same.status !== 0) throw new Error(`the page's frames are not the desktop's:\n${same.errors}`);
    step('the game on the canvas goes on: a click reaches its title');
    await web.makeReferences(page);
    await web.skipToTitle(page);
    return page;
}

const server = await web.startServer(site);
const browser = await web.openBrowser();
let status = 0;
try {
    await (mode === 'play' ? play : walkthrough)(browser, server.url);
    console.log(`web ${mode}: passed`);
} catch (error) {
    console.error(`web ${mode}: ${error.message}`);
    const pages = await browser.pages();
    const shot = `web-${mode}-failure.png`;
    await pages[pages.length - 1].screenshot({ path: shot }).catch(() => {});
    console.error(`the page as it was: ${join(process.cwd(), shot)}`);
    if (web.pageLog.length) console.error(`what the page said:\n  ${web.pageLog.join('\n  ')}`);
    status = 1;
} finally {
    await browser.close();
    server.stop();
}
process.exit(status);
