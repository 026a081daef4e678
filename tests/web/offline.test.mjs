// The browser build as an installed app: the WebAssembly compiled as it streams, the site kept
// by the service worker for play without the network, and a new build taking the old one's
// place.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { pastTheCredits, pictureShown, serve, toMainMenu, useSite, waitForShown, waitForText } from './page.mjs';

const site = useSite(before, after);

// Records whether the page compiled its WebAssembly from the stream.
function watchCompiling() {
    window.streamed = [];
    const instantiateStreaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = (source, imports) => {
        const result = instantiateStreaming(source, imports);
        result.then(() => window.streamed.push('compiled'), (error) => window.streamed.push(error.message));
        return result;
    };
}

async function controlled(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
}

// The files of a language in the worker's cache, its pictures and its catalogue, by file name.
function cachedPictures(page) {
    return page.evaluate(async () => {
        const names = [];
        for (const cacheName of await caches.keys()) {
            for (const request of await (await caches.open(cacheName)).keys()) {
                if (request.url.includes('/pictures/') || request.url.includes('/catalogue-'))
                    names.push(request.url.slice(request.url.lastIndexOf('/') + 1));
            }
        }
        return names.sort();
    });
}

// Waits until the worker's cache holds the files `wanted` of the languages, and no others.
async function keptPictures(page, wanted) {
    const deadline = Date.now() + 15000;
    let cached = await cachedPictures(page);
    while (!wanted.every((file) => cached.includes(file)) && Date.now() < deadline) {
        await page.waitForTimeout(200);
        cached = await cachedPictures(page);
    }
    assert.deepEqual(cached, wanted);
}

test('the game loads once, then starts and plays without the network', async () => {
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(watchCompiling);
    const page = await context.newPage();
    const wasm = page.waitForResponse((response) => response.url().endsWith('/game.wasm'));
    await page.goto(site.url);
    assert.equal((await wasm).headers()['content-type'], 'application/wasm');
    await waitForShown(page, "Kurvimestari '98  V1.0");
    assert.deepEqual(await page.evaluate(() => window.streamed), ['compiled']);

    // The manifest makes it an app: its icons are there and are what they say.
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const response = await fetch(link.href);
        return { type: response.headers.get('content-type'), body: await response.json() };
    });
    assert.equal(manifest.type, 'application/manifest+json');
    assert.equal(manifest.body.lang, 'fi');
    assert.equal(manifest.body.display, 'standalone');
    for (const icon of manifest.body.icons) {
        const size = await page.evaluate(async (src) => {
            const image = new Image();
            image.src = src;
            await image.decode();
            return `${image.naturalWidth}x${image.naturalHeight}`;
        }, icon.src);
        assert.equal(size, icon.sizes, icon.src);
    }

    // Chromium would offer to install it; a test's browser context counts as private, which
    // is the one reason it gives not to here.
    await controlled(page);
    const session = await context.newCDPSession(page);
    assert.deepEqual((await session.send('Page.getAppManifest')).errors, []);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((error) => error.errorId).filter((id) => id !== 'in-incognito'), []);

    // The first visit fetched the pictures before the worker took the page; it keeps them once
    // told the language.
    await keptPictures(page, ['credits.pcx', 'kansi.pcx', 'leima.pcx', 'rutiini.pcx']);
    // The page is kept under the address it was loaded from, which the browser's own cache
    // holds already: under any other the worker fetches the whole page a second time.
    const keptPages = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys()).find((name) => name.startsWith('kurvimestari-')));
        return (await cache.keys()).map((request) => request.url)
            .filter((url) => url.endsWith('/') || url.endsWith('.html'));
    });
    assert.deepEqual(keptPages, [site.url]);
    await context.setOffline(true);
    const fromWorker = page.waitForResponse((response) => response.url().endsWith('/game.wasm'));
    await page.reload();
    assert.ok((await fromWorker).fromServiceWorker());
    const rows = await toMainMenu(page, 'Verkoton');
    assert.equal(rows[4].slice(0, 39).trimEnd(), ' Sinun nimesi: Verkoton');
    // Still compiled from the stream, now out of the worker's cache.
    assert.deepEqual(await page.evaluate(() => window.streamed), ['compiled']);
    await context.close();
});

// The game's script is inline in the page, with no address of its own to find game.wasm by: it
// must take the one beside the page, wherever the site is served from, and take it from the
// page's preload rather than fetch it a second time.
test('the page fetches game.wasm once, from beside itself, wherever the site is', async () => {
    const host = mkdtempSync(path.join(tmpdir(), 'kurvimestari-host-'));
    symlinkSync(site.folder, path.join(host, 'peli'));
    const server = await serve(host);
    try {
        const cases = [
            [site.url, site.url],
            [site.url + '?lang=en', site.url],
            [server.url + 'peli/', server.url + 'peli/'],
            [server.url + 'peli/index.html?lang=en', server.url + 'peli/'],
        ];
        for (const [address, folder] of cases) {
            const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
            const page = await context.newPage();
            const fetched = [];
            page.on('request', (request) => {
                if (request.url().endsWith('.wasm') && request.serviceWorker() === null)
                    fetched.push(request.url());
            });
            const errors = [];
            page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
            await page.goto(address);
            await pictureShown(page, 1);
            assert.deepEqual(fetched, [folder + 'game.wasm'], address);
            assert.deepEqual(errors, [], address);
            await context.close();
        }
    } finally {
        server.close();
        rmSync(host, { recursive: true, force: true });
    }
});

// What a new build changes in the page: a comment after it, which the page then holds.
const newVersion = '\n<!-- a new version -->\n';

// A copy of the site that a test builds anew: `writeWorker` is the build's last step, which
// writes the worker with the version of the files as they are.
function siteCopy() {
    const folder = mkdtempSync(path.join(tmpdir(), 'kurvimestari-site-'));
    cpSync(site.folder, folder, { recursive: true });
    const workerFile = path.join(folder, 'service-worker.js');
    const listed = (name) => readFileSync(workerFile, 'utf8').match(new RegExp(`const ${name} = '([^']*)'`))[1].split(' ');
    const [files, pictures] = [listed('files'), listed('pictures')];
    const web = path.resolve('../../web');
    const writeWorker = () => execFileSync('cmake', [`-DSITE=${folder}`, `-DFILES=${files.join(';')}`,
        `-DPICTURES=${pictures.join(';')}`, `-DTEMPLATE=${path.join(web, 'service-worker.js')}`,
        '-P', path.join(web, 'ServiceWorker.cmake')]);
    writeWorker();
    return { folder, workerFile, writeWorker };
}

test('a new version found during the first visit is told of too', async () => {
    const { folder, writeWorker } = siteCopy();
    const server = await serve(folder);
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
        const page = await context.newPage();
        await page.goto(server.url);
        await controlled(page);
        // The first worker brings the version that runs: nothing to tell.
        assert.equal(await page.textContent('#message'), '');
        appendFileSync(path.join(folder, 'index.html'), newVersion);
        writeWorker();
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('Uusi versio'),
            null, { timeout: 15000 });
    } finally {
        await context.close();
        server.close();
        rmSync(folder, { recursive: true, force: true });
    }
});

test('a new build replaces the kept site at the next start', async () => {
    const { folder, workerFile, writeWorker } = siteCopy();
    const server = await serve(folder);
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
        const page = await context.newPage();
        await page.goto(server.url);
        await controlled(page);
        const cacheNames = () => page.evaluate(() => caches.keys());
        const [oldCache] = await cacheNames();

        // A new build, which changed one file of the page.
        const worker = readFileSync(workerFile, 'utf8');
        appendFileSync(path.join(folder, 'index.html'), newVersion);
        writeWorker();
        assert.notEqual(readFileSync(workerFile, 'utf8'), worker);

        // The game that runs keeps going and says that the next one is new.
        await page.reload();
        await waitForShown(page, "Kurvimestari '98  V1.0");
        await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('Uusi versio'),
            null, { timeout: 15000 });
        // The old version's cache goes once the new worker has taken over.
        await page.waitForFunction(async (old) => {
            const names = await caches.keys();
            return names.length === 1 && names[0] !== old;
        }, oldCache);

        await context.setOffline(true);
        await page.reload();
        await waitForShown(page, "Kurvimestari '98  V1.0");
        // The page that started is the new one.
        assert.ok(await page.evaluate(() => Array.from(document.childNodes).some((node) =>
            node.nodeType === Node.COMMENT_NODE && node.data === ' a new version ')));
    } finally {
        await context.close();
        server.close();
        rmSync(folder, { recursive: true, force: true });
    }
});

test('the worker keeps the pictures and the catalogue of the language played, and the other\'s once it is chosen', async () => {
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const fetched = [];
    page.on('request', (request) => {
        if (request.url().includes('/pictures/') || request.url().includes('/catalogue-'))
            fetched.push(request.url().slice(request.url().lastIndexOf('/') + 1));
    });
    await page.goto(site.url);
    await controlled(page);
    const finnish = ['credits.pcx', 'kansi.pcx', 'leima.pcx', 'rutiini.pcx'];
    await keptPictures(page, finnish);
    assert.ok(fetched.every((file) => !file.includes('-en')), JSON.stringify(fetched));
    await page.goto(site.url + '?lang=en');
    await keptPictures(page, [...finnish, 'catalogue-en.txt', 'credits-en.pcx', 'kansi-en.pcx', 'leima-en.pcx',
        'rutiini-en.pcx'].sort());

    // The English game then starts in English without the network.
    await context.setOffline(true);
    await page.reload();
    await pastTheCredits(page);
    await waitForText(page, 'Gimme your name (max 20 chars) ');
    await context.close();
});
