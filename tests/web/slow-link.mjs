// The first screen over a slow phone link, as a benchmark: the site served as hosts serve it
// (gzip, validators for the browser's cache) through one link of 400 kbit/s that waits 400 ms
// before each response, and the times from navigation to the game's first text and first
// picture and between the first two pictures, with the requests as they went over the link;
// on a phone of today and on a low-end one whose processor is four times slower. Figures
// only: nothing here fails on a time, as a busy machine stretches them all.
//
//   node slow-link.mjs [site folder] [runs] [language, as ?lang= takes it]
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, serve } from './page.mjs';

const bytesPerSecond = 400 * 1000 / 8;
const latency = 400;
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.pcx': 'image/x-pcx',
    '.txt': 'text/plain; charset=utf-8',
};
const compressed = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.pcx', '.txt']);

// One link shared by every response: every few milliseconds it lets through what its rate
// allows, split evenly among the responses that are sending.
function createLink() {
    const sending = new Set();
    const tick = 10;
    const timer = setInterval(() => {
        if (sending.size === 0)
            return;
        const share = Math.max(1, Math.floor(bytesPerSecond * tick / 1000 / sending.size));
        for (const transfer of Array.from(sending)) {
            const piece = transfer.body.subarray(transfer.sent, transfer.sent + share);
            transfer.sent += piece.length;
            transfer.response.write(piece);
            if (transfer.sent >= transfer.body.length) {
                sending.delete(transfer);
                transfer.response.end();
                transfer.done();
            }
        }
    }, tick);
    return {
        send: (response, body) => new Promise((done) => {
            if (body.length === 0) {
                response.end();
                done();
                return;
            }
            sending.add({ response, body, sent: 0, done });
        }),
        close: () => clearInterval(timer),
    };
}

function serveSlowly(folder) {
    const link = createLink();
    const log = [];
    let origin = null;
    const server = createServer((request, response) => {
        const started = performance.now();
        origin ??= started;
        const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
        setTimeout(async () => {
            let status = 404;
            let body = Buffer.alloc(0);
            if (file.startsWith(folder) && existsSync(file) && statSync(file).isFile()) {
                const extension = path.extname(file);
                const raw = readFileSync(file);
                const tag = '"' + createHash('sha256').update(raw).digest('hex').slice(0, 16) + '"';
                const headers = { 'Content-Type': types[extension] ?? 'application/octet-stream',
                    'Cache-Control': 'no-cache', ETag: tag };
                if (request.headers['if-none-match'] === tag) {
                    status = 304;
                } else {
                    status = 200;
                    body = raw;
                    if (compressed.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
                        body = gzipSync(raw, { level: 6 });
                        headers['Content-Encoding'] = 'gzip';
                    }
                    headers['Content-Length'] = body.length;
                }
                response.writeHead(status, headers);
            } else {
                response.writeHead(404);
            }
            await link.send(response, body);
            log.push({ name, status, bytes: body.length, start: started - origin, end: performance.now() - origin });
        }, latency);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => resolve({
            url: `http://127.0.0.1:${server.address().port}/`,
            log,
            close: () => {
                server.close();
                link.close();
            },
        }));
    });
}

// Notes in the page, from its start, when the game's first text and first picture show, and
// when each picture comes and goes.
function watchFirsts() {
    window.firsts = { shows: [], gaps: [] };
    let shown = null;
    let hidden = null;
    new MutationObserver(() => {
        const now = performance.now();
        const screen = document.getElementById('screen');
        if (!window.firsts.text && screen && screen.textContent.includes('Kurvimestari'))
            window.firsts.text = now;
        const picture = document.getElementById('picture');
        if (!picture)
            return;
        if (picture.hidden && shown !== null && hidden === null)
            hidden = now;
        // A picture that takes the place of one still on show leaves no time between them.
        if (!picture.hidden && picture.dataset.count !== shown) {
            if (shown !== null)
                window.firsts.gaps.push(hidden === null ? 0 : now - hidden);
            shown = picture.dataset.count;
            hidden = null;
            window.firsts.shows.push(now);
            window.firsts.picture ??= now;
        }
    }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

// The phones measured: one of today's on the slow link, a low-end one with a processor four
// times slower on the same link, and the first on localhost without it.
const phones = {
    slow: { viewport: { width: 412, height: 800 }, throttle: 1 },
    lowEnd: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, throttle: 4 },
    local: { viewport: { width: 412, height: 800 }, throttle: 1, local: true },
};

async function measure(browser, site, phone) {
    const server = phone.local ? await serve(site) : await serveSlowly(site);
    const { throttle, local, ...device } = phone;
    const context = await browser.newContext(device);
    await context.addInitScript(watchFirsts);
    const page = await context.newPage();
    try {
        const session = await context.newCDPSession(page);
        await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
        await page.goto(server.url + (language ? `?lang=${language}` : ''));
        // The second picture follows the first after its six seconds.
        const wanted = local ? 1 : 2;
        await page.waitForFunction((count) => window.firsts.shows.length >= count, wanted, { timeout: 60000, polling: 50 });
        const firsts = await page.evaluate(() => window.firsts);
        // The worker's own fetches come after; a moment for them, to show in the waterfall.
        await page.waitForTimeout(3000);
        return { firsts, gap: local ? 0 : firsts.gaps[0], log: server.log?.slice() };
    } finally {
        await context.close();
        server.close();
    }
}

const site = path.resolve(process.argv[2] ?? process.env.KURVIMESTARI_SITE ?? '../../build-web/site');
const runs = Number(process.argv[3] ?? 3);
const language = process.argv[4];
const browser = await launch();
const results = { slow: [], lowEnd: [], local: [] };
try {
    // Taken in turns, so that a machine busy for a while stretches each kind alike.
    for (let run = 0; run < runs; ++run) {
        for (const [name, phone] of Object.entries(phones))
            results[name].push(await measure(browser, site, phone));
    }
} finally {
    await browser.close();
}
const seconds = (milliseconds) => (milliseconds / 1000).toFixed(2);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const medians = (list) => `first text ${seconds(median(list.map((r) => r.firsts.text)))} s,`
    + ` first picture ${seconds(median(list.map((r) => r.firsts.picture)))} s`;

function report(title, list, goals) {
    console.log(title);
    for (const [index, { firsts, gap }] of list.entries()) {
        console.log(`  run ${index + 1}: first text ${seconds(firsts.text)} s, first picture ${seconds(firsts.picture)} s,`
            + ` between the first two pictures ${seconds(gap)} s`);
    }
    console.log(`  median: ${medians(list)}, between the first two pictures ${seconds(median(list.map((r) => r.gap)))} s`);
    if (goals)
        console.log(`  goals: ${goals}`);
    const requests = list.at(-1).log;
    const bytes = requests.reduce((sum, entry) => sum + entry.bytes, 0);
    console.log(`  requests of the last run, the worker's included: ${requests.length}, ${Math.round(bytes / 1000)} kB over the link`
        + ' (start - end in s, bytes):');
    for (const entry of requests.sort((a, b) => a.start - b.start))
        console.log(`    ${seconds(entry.start).padStart(6)} - ${seconds(entry.end).padStart(6)}  ${String(entry.bytes).padStart(7)}  ${entry.status} ${entry.name}`);
}

const link = `${bytesPerSecond * 8 / 1000} kbit/s, ${latency} ms before each response, gzip`;
console.log(`the first screen: ${site}${language ? `?lang=${language}` : ''}`);
report(`slow link (${link}), a 412x800 phone:`, results.slow);
report(`low-end phone (processor 4x slower, 360x740 at 3 device pixels to the CSS pixel) on the same link:`,
    results.lowEnd, 'first text within 2.50 s, first picture within 3.50 s, no time between the first two pictures');
console.log(`on localhost without the link, median: ${medians(results.local)}`);
const files = readdirSync(site, { recursive: true }).map((name) => path.join(site, name)).filter((file) => statSync(file).isFile());
const packed = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 6 }).length, 0);
console.log(`the whole site: ${files.length} files, ${Math.round(packed / 1000)} kB gzipped`);
