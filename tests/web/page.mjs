// Serves a built site from a local port and opens it in the system's Chromium, with helpers
// that read the page's 80x25 grid the way the player sees it.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { chromium } from 'playwright-core';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

export function serve(folder) {
    const server = createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
        if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        });
        createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
        });
    });
}

export function chromiumPath() {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // Not this one; try the next name.
        }
    }
    throw new Error('no Chromium on PATH (tools/deps test installs it)');
}

// Records in every page each row text the grid has shown since the page's start, as some
// screens stay only a moment, which a busy machine can let pass between two looks.
function recordRows() {
    window.shownRows = new Set();
    new MutationObserver(() => {
        const cells = Array.from(document.querySelectorAll('#screen > span'), (cell) => cell.textContent);
        for (let row = 0; row < 25 && cells.length === 2000; ++row)
            window.shownRows.add(cells.slice(row * 80, row * 80 + 80).join('').trimEnd());
    }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The system's Chromium, whose every page records the rows it shows (recordRows).
export async function launch() {
    const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
    const newContext = browser.newContext.bind(browser);
    browser.newContext = async (options) => {
        const context = await newContext(options);
        await context.addInitScript(recordRows);
        return context;
    };
    // A page of its own context, which goes with it, as Playwright's own newPage does.
    browser.newPage = async (options) => {
        const context = await browser.newContext(options);
        const page = await context.newPage();
        page.on('close', () => context.close());
        return page;
    };
    return browser;
}

// A browser of its own with the player's settings in its profile (`webprefs` as Chromium keeps
// them, such as { minimum_font_size: 24 }), and `options` for its one context; closing the
// context ends the browser and removes the profile.
export async function launchWithSettings(webprefs, options) {
    const profile = mkdtempSync(path.join(tmpdir(), 'kurvimestari-profile-'));
    mkdirSync(path.join(profile, 'Default'));
    writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({ webkit: { webprefs } }));
    const context = await chromium.launchPersistentContext(profile,
        { executablePath: chromiumPath(), headless: true, ...options });
    await context.addInitScript(recordRows);
    const close = context.close.bind(context);
    // The browser may still be writing its profile as it ends.
    context.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    };
    return context;
}

// Opens the page and records every request that leaves the local server, and page errors
// with the browser's own errors, such as a file missing or the page's policy refusing its own
// inline style or script.
export async function open(browser, url, viewport = { width: 1280, height: 800 }) {
    const page = await browser.newPage({ viewport });
    const outside = [];
    const errors = [];
    page.on('request', (request) => {
        if (!request.url().startsWith(url) && !request.url().startsWith('data:'))
            outside.push(request.url());
    });
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    await page.goto(url);
    return { page, outside, errors };
}

// The 25 rows of the grid as text, trailing spaces removed, as Screen::rowText gives them.
export function rowTexts(page) {
    return page.evaluate(() => {
        const cells = Array.from(document.querySelectorAll('#screen > span'));
        const rows = [];
        for (let row = 0; row < 25; ++row)
            rows.push(cells.slice(row * 80, row * 80 + 80).map((c) => c.textContent).join('').trimEnd());
        return rows;
    });
}

// Waits until some row holds `text`; returns the rows then.
export async function waitForText(page, text, timeout = 10000) {
    await page.waitForFunction((wanted) => {
        const cells = Array.from(document.querySelectorAll('#screen > span'));
        for (let row = 0; row < 25; ++row) {
            if (cells.slice(row * 80, row * 80 + 80).map((c) => c.textContent).join('').includes(wanted))
                return true;
        }
        return false;
    }, text, { timeout }).catch(async (error) => {
        throw new Error(`${error.message} waiting for "${text}" on:\n${(await rowTexts(page)).join('\n')}`);
    });
    return rowTexts(page);
}

// Waits until some row has held `text` at some time since the page's start (or its last
// reload), even if it is gone again.
export async function waitForShown(page, text, timeout = 15000) {
    await page.waitForFunction((wanted) => Array.from(window.shownRows ?? []).some((row) => row.includes(wanted)),
        text, { timeout, polling: 100 }).catch(async (error) => {
        throw new Error(`${error.message} waiting for "${text}" to have been shown; now:\n${(await rowTexts(page)).join('\n')}`);
    });
}

const paletteRgb = [
    'rgb(0, 0, 0)', 'rgb(0, 0, 170)', 'rgb(0, 170, 0)', 'rgb(0, 170, 170)',
    'rgb(170, 0, 0)', 'rgb(170, 0, 170)', 'rgb(170, 85, 0)', 'rgb(170, 170, 170)',
    'rgb(85, 85, 85)', 'rgb(85, 85, 255)', 'rgb(85, 255, 85)', 'rgb(85, 255, 255)',
    'rgb(255, 85, 85)', 'rgb(255, 85, 255)', 'rgb(255, 255, 85)', 'rgb(255, 255, 255)',
];

// The colour numbers (0-15) of the cell at a 1-based row and column, as the page shows them.
export async function cellColours(page, row, column) {
    const [color, background] = await page.evaluate((index) => {
        const style = getComputedStyle(document.querySelectorAll('#screen > span')[index]);
        return [style.color, style.backgroundColor];
    }, (row - 1) * 80 + (column - 1));
    return { foreground: paletteRgb.indexOf(color), background: paletteRgb.indexOf(background) };
}

// Starts the test server and the browser before a test file's tests and stops them after.
// KURVIMESTARI_SITE is the built site (build-web/site); screenshots go to
// KURVIMESTARI_SCREENSHOTS.
export function useSite(before, after) {
    const site = {
        folder: path.resolve(process.env.KURVIMESTARI_SITE ?? '../../build-web/site'),
        screenshots: path.resolve(process.env.KURVIMESTARI_SCREENSHOTS ?? '../../build-web/screenshots'),
    };
    before(async () => {
        mkdirSync(site.screenshots, { recursive: true });
        site.server = await serve(site.folder);
        site.url = site.server.url;
        site.browser = await launch();
    });
    after(async () => {
        await site.browser?.close();
        site.server?.close();
    });
    return site;
}

// Waits until the `count`th picture since the page's start is on show.
export function pictureShown(page, count) {
    return page.waitForSelector(`#picture[data-count="${count}"]:not([hidden])`, { timeout: 15000 });
}

// Keys as the desktop player presses them; `key` takes Playwright's names ('Enter', '2').
export const keyboard = {
    key: (page, key) => page.keyboard.press(key),
    text: (page, text) => page.keyboard.type(text),
};

// From the page's start past the pictures and the credits, with the keys given.
export async function pastTheCredits(page, keys = keyboard) {
    for (let picture = 1; picture <= 3; ++picture) {
        await pictureShown(page, picture);
        await keys.key(page, 'Enter');
    }
    await page.waitForSelector('#picture', { state: 'hidden' });
    // The credits wait for a key that comes after the last picture's.
    await page.waitForTimeout(200);
    await keys.key(page, 'Enter');
}

// From the page's start past the pictures and the credits to the name prompt, with the keys
// given; returns the prompt's row (0-based) and its text before anything is typed.
export async function toNamePrompt(page, keys = keyboard) {
    await pastTheCredits(page, keys);
    const rows = await waitForText(page, 'Annappa nimi (max. 20 merkkiä) ');
    const row = rows.findIndex((text) => text.includes('Annappa nimi'));
    return { row, text: rows[row] };
}

// From the page's start to the first main menu, as team 2 at difficulty 3, with the keys given.
export async function toMainMenu(page, name, keys = keyboard) {
    await toNamePrompt(page, keys);
    await keys.text(page, name);
    await keys.key(page, 'Enter');
    await waitForText(page, 'Mitäs tallia haluaisit manageroida ???');
    await keys.key(page, '2');
    await keys.key(page, 'Enter');
    await waitForText(page, 'Okei kamu. Valise nyt ainakin vaikeusaste.');
    await keys.key(page, '3');
    await keys.key(page, 'Enter');
    await waitForText(page, 'RALLI SANOMAT - Tammikuu 1998');
    await keys.key(page, 'Enter');
    return waitForText(page, 'Valintani : ');
}

// Waits until the game waits for the player's key (not a pause); says whether the screen asks
// a K/E question then, which takes no other key.
async function nextQuestion(page) {
    const handle = await page.waitForFunction(() => {
        if (document.getElementById('frame').dataset.waiting !== 'key')
            return false;
        const text = document.getElementById('rows').textContent;
        // Asked as (K/E), or with each answer spelt out as K=... E=...
        return text.includes('(K/E)') || /K=\S.* E=\S/.test(text) ? 'choice' : 'key';
    }, null, { timeout: 15000 });
    return handle.jsonValue();
}

// Drives one race day from the main menu: answers "2", starts the round and answers every
// screen after it (E at a K/E question, Enter elsewhere) until the main menu is back. Returns
// the round's result line, as the screen shows it on its eighth row.
export async function raceDay(page, keys = keyboard) {
    await keys.key(page, '2');
    await keys.key(page, 'Enter');
    await waitForText(page, 'PAINA. NÄET TULOKSET');
    await keys.key(page, 'Enter');
    const rows = await waitForText(page, 'Muutkin tallit ajoivat ajonsa ja saivat pisteitä.');
    const result = rows[7].trim();
    for (let answers = 0; answers < 10; ++answers) {
        const question = await nextQuestion(page).catch(async (error) => {
            throw new Error(`${error.message} after ${answers} answers, at:\n${(await rowTexts(page)).join('\n')}`);
        });
        const shown = await rowTexts(page);
        if (shown[22].startsWith('Valintani :'))
            return result;
        // E answers a question and also ends a "press a key" wait under one still on screen.
        await keys.key(page, question === 'choice' ? 'e' : 'Enter');
    }
    throw new Error('the race day did not come back to the main menu:\n' + (await rowTexts(page)).join('\n'));
}
