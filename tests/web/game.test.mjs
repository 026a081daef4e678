// Plays the browser build: a new game into the main menu, a few menu answers and the end, and
// checks what the page shows. KURVIMESTARI_SITE is the built site (build-web/site);
// screenshots go to KURVIMESTARI_SCREENSHOTS.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { cellColours, launch, open, rowTexts, serve, waitForShown, waitForText } from './page.mjs';

const site = path.resolve(process.env.KURVIMESTARI_SITE ?? '../../build-web/site');
const screenshots = path.resolve(process.env.KURVIMESTARI_SCREENSHOTS ?? '../../build-web/screenshots');

let server;
let browser;

before(async () => {
    mkdirSync(screenshots, { recursive: true });
    server = await serve(site);
    browser = await launch();
});

after(async () => {
    await browser?.close();
    server?.close();
});

async function typeLine(page, text) {
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
}

// Waits until the `count`th picture since the page's start is on show.
function pictureShown(page, count) {
    return page.waitForSelector(`#picture[data-count="${count}"]:not([hidden])`, { timeout: 15000 });
}

function pictureGone(page) {
    return page.waitForSelector('#picture', { state: 'hidden', timeout: 5000 });
}

// From the page's start to the first main menu, choosing team 2 at difficulty 3.
async function playNewGame(page, name) {
    await waitForShown(page, "Kurvimestari '98  V1.0   Loading picture...");

    // The three pictures; each ends at a key, and the key goes with it.
    for (let picture = 1; picture <= 3; ++picture) {
        await pictureShown(page, picture);
        await page.keyboard.press('Space');
    }
    await pictureGone(page);

    // The credits wait for a key: not the one that ended the last picture, nor a modifier
    // alone. The name prompt then comes on top of them.
    await page.keyboard.press('Shift');
    await page.waitForTimeout(300);
    let rows = await rowTexts(page);
    assert.ok(rows[1].trim().length > 0, 'no credits');
    assert.ok(!rows.some((row) => row.includes('Annappa nimi')), rows.join('\n'));
    await page.keyboard.press('Escape');
    await waitForText(page, 'Annappa nimi (max. 20 merkkiä) ');
    // Backspace takes back the last letter.
    await page.keyboard.type(name + 'x');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');

    rows = await waitForText(page, 'Mitäs tallia haluaisit manageroida ???');
    assert.equal(rows[1], 'Mitäs tallia haluaisit manageroida ???');
    assert.deepEqual(await cellColours(page, 2, 1), { foreground: 14, background: 0 });
    assert.equal(rows[3], '1.  Ltalli');
    assert.equal(rows[4], '2.  Korvalan Talli Oy');
    assert.deepEqual(await cellColours(page, 4, 1), { foreground: 7, background: 0 });
    assert.equal(rows[8], ' Valitse, herra ' + name);
    assert.deepEqual(await cellColours(page, 9, 2), { foreground: 8, background: 0 });
    await typeLine(page, '2');
    await waitForText(page, 'Korvalan Talli Oy !');

    rows = await waitForText(page, 'Okei kamu. Valise nyt ainakin vaikeusaste.');
    assert.equal(rows[7], '3. Köh, köh ! (PERUSTASO: EI LIIAN VAIKEE EIKÄ HELPPO)');
    assert.deepEqual(await cellColours(page, 8, 1), { foreground: 15, background: 0 });
    assert.equal(rows[14], '?');
    await typeLine(page, '3');

    rows = await waitForText(page, 'RALLI SANOMAT - Tammikuu 1998');
    assert.equal(rows[0], '   RALLI SANOMAT - Tammikuu 1998           HINTA:5.00+ alv.');
    assert.deepEqual(await cellColours(page, 1, 4), { foreground: 10, background: 0 });
    assert.ok(rows.includes(`laitettiin Korvalan Talli Oy. Uudella managerilla, ${name}, on`), rows.join('\n'));
    await page.keyboard.press('Enter');

    return waitForText(page, 'Valintani : ');
}

test('a new game reaches the main menu, answers menu items and ends with a way to play again', async () => {
    const { page, outside, errors } = await open(browser, server.url);
    const name = 'Äijä Öörni';

    let rows = await playNewGame(page, name);
    assert.equal(rows[2].slice(0, 44).trimEnd(), ' Rahaa jäljellä: 1000000');
    assert.equal(rows[3].slice(0, 39).trimEnd(), ' Tallin nimi: Korvalan Talli Oy');
    assert.equal(rows[4].slice(0, 39).trimEnd(), ' Sinun nimesi: ' + name);
    assert.equal(rows[5], ' Päivä / Vuosi:    1 / 1998');
    assert.deepEqual(await cellColours(page, 3, 2), { foreground: 14, background: 0 });
    assert.equal(rows[11], ' 1. TIETOJA TALLISTA');
    assert.deepEqual(await cellColours(page, 12, 2), { foreground: 9, background: 0 });
    assert.equal(rows[17], ' Q. LOPETA PELAAMINEN');
    assert.deepEqual(await cellColours(page, 18, 2), { foreground: 1, background: 0 });
    assert.equal(rows[2].slice(44), 'VASTAKKAIN ENSI AJOISSA:');
    assert.deepEqual(await cellColours(page, 3, 45), { foreground: 12, background: 0 });
    assert.equal(rows[3].slice(39), 'Korvalan Talli Oy');
    assert.deepEqual(await cellColours(page, 4, 40), { foreground: 4, background: 0 });
    assert.equal(rows[22], 'Valintani :');
    assert.deepEqual(await cellColours(page, 23, 1), { foreground: 6, background: 0 });
    await page.screenshot({ path: path.join(screenshots, 'main-menu.png') });

    // Waiting for an answer costs no work: the game does not call the page at all until a
    // key comes, and the page itself stays nearly idle.
    await page.evaluate(() => {
        window.gameCalls = 0;
        for (const name of Object.keys(Module.page)) {
            const original = Module.page[name];
            Module.page[name] = (...args) => {
                ++window.gameCalls;
                return original(...args);
            };
        }
    });
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const busy = async () => (await session.send('Performance.getMetrics')).metrics
        .find((metric) => metric.name === 'TaskDuration').value;
    const busyBefore = await busy();
    await page.waitForTimeout(1500);
    const busyWhileWaiting = (await busy()) - busyBefore;
    assert.equal(await page.evaluate(() => window.gameCalls), 0);
    // A loop that polls would be busy nearly all the time; a busy machine stretches the rest.
    assert.ok(busyWhileWaiting < 0.75, `busy for ${busyWhileWaiting} s of 1.5 s while waiting`);

    // Team info gives the day back; training uses it up.
    await typeLine(page, '1');
    rows = await waitForText(page, 'TALLIN TIEDOT');
    assert.equal(rows[1], '        TALLIN TIEDOT');
    assert.ok(rows.includes('  MANAGERIN NIMI.... ' + name), rows.join('\n'));
    assert.ok(rows.includes('  KOKEMUS........... 10'), rows.join('\n'));
    await page.keyboard.press('ArrowDown');
    rows = await waitForText(page, 'Valintani : ');
    assert.equal(rows[5], ' Päivä / Vuosi:    1 / 1998');

    await typeLine(page, '6');
    rows = await waitForText(page, ' Päivä / Vuosi:    2 / 1998');
    assert.ok(rows.includes(' Kokemus: 11'), rows.join('\n'));

    // Quitting shows the closing picture and the boxed closing screen, which stays.
    await typeLine(page, 'q');
    await pictureShown(page, 4);
    await page.keyboard.press('Enter');
    rows = await waitForText(page, "KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!");
    assert.equal(rows[0], '    ┌' + '─'.repeat(71) + '┐');
    assert.equal(rows[1], "    │           KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!" + ' '.repeat(13) + '│');
    assert.deepEqual(await cellColours(page, 1, 5), { foreground: 15, background: 10 });
    assert.deepEqual(await cellColours(page, 2, 17), { foreground: 14, background: 10 });
    await page.waitForSelector('#restart:not([hidden])');
    assert.equal(await page.textContent('#message'), 'Peli päättyi.');
    assert.ok(await page.locator('#cursor').isHidden());
    await page.screenshot({ path: path.join(screenshots, 'exit-screen.png') });

    // A new game is a reload of the page.
    await Promise.all([page.waitForEvent('load'), page.click('#restart')]);
    await waitForShown(page, "Kurvimestari '98  V1.0");
    assert.ok(await page.locator('#restart').isHidden());

    assert.deepEqual(outside, [], 'the page asked another site for something');
    assert.deepEqual(errors, []);
    await page.close();
});

// The games the page keeps in its storage.
function keptGames(page) {
    return page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('kurvimestari.kept.')));
}

// From a page's start past the pictures and the credits to a question over them.
async function pastTheCredits(page) {
    for (let picture = 1; picture <= 3; ++picture) {
        await pictureShown(page, picture);
        await page.keyboard.press('Space');
    }
    await pictureGone(page);
    await page.waitForTimeout(300);
    await page.keyboard.press('Space');
}

test('a game cut off by a reload goes on from the menu of its day, once', async () => {
    const { page, errors } = await open(browser, server.url);
    await playNewGame(page, 'Jatkaja');
    await typeLine(page, '6');
    await waitForText(page, ' Päivä / Vuosi:    2 / 1998');
    await typeLine(page, 'kala');
    await waitForText(page, ' Rahaa jäljellä: 1100000');
    await typeLine(page, '6');
    const menu = await waitForText(page, ' Päivä / Vuosi:    3 / 1998');
    assert.deepEqual(await keptGames(page), [], 'nothing is stored during play');

    // In the middle of the day, at the team's figures.
    await typeLine(page, '1');
    await waitForText(page, 'TALLIN TIEDOT');
    await page.reload();
    await pastTheCredits(page);
    let rows = await waitForText(page, ' Jatketaanko siitä mihin jäätiin ? (K/E)');
    assert.equal(rows[22], ' Kesken jäänyt peli: Jatkaja, Korvalan Talli Oy, päivä 3 / 1998');
    await page.screenshot({ path: path.join(screenshots, 'kept-game-offer.png') });
    await page.keyboard.press('k');
    rows = await waitForText(page, 'Valintani : ');
    assert.deepEqual(rows.slice(2, 10).map((row) => row.slice(0, 39)), menu.slice(2, 10).map((row) => row.slice(0, 39)));
    assert.equal(rows[5], ' Päivä / Vuosi:    3 / 1998');
    assert.equal(rows[2].slice(0, 44).trimEnd(), ' Rahaa jäljellä: 1100000');
    assert.deepEqual(await keptGames(page), [], 'taken, the kept game is gone');

    // Ended through the closing screen, the game keeps nothing: the next start asks for a name.
    await typeLine(page, 'q');
    await pictureShown(page, 4);
    await page.keyboard.press('Enter');
    await page.waitForSelector('#restart:not([hidden])');
    await page.click('#restart');
    await pastTheCredits(page);
    rows = await waitForText(page, 'Annappa nimi (max. 20 merkkiä) ');
    assert.ok(!rows.some((row) => row.includes('Jatketaanko')), rows.join('\n'));
    assert.deepEqual(await keptGames(page), []);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a kept game that cannot be read is told, set aside and a new game starts', async () => {
    const { page, errors } = await open(browser, server.url);
    // Only once this page's game has looked for a kept game, or it would take this one itself.
    await waitForShown(page, "Kurvimestari '98  V1.0");
    await page.evaluate(() => localStorage.setItem('kurvimestari.kept.1.x', 'kurvimestari-kept-game=1\nday=nan\n'));
    await page.reload();
    await pastTheCredits(page);
    const rows = await waitForText(page, 'Annappa nimi (max. 20 merkkiä) ');
    assert.equal(rows[23], 'Kesken jäänyttä peliä ei voi jatkaa: rivi "managerName=" puuttuu.', rows.join('\n'));
    assert.deepEqual(await keptGames(page), ['kurvimestari.kept.1.x.bad']);
    assert.deepEqual(errors, []);
    await page.close();
});

test('the screen fits the window on whole device pixels', async () => {
    const sizes = [
        { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false },
        { width: 700, height: 500, deviceScaleFactor: 2, isMobile: false },
        // A phone widens its page to fit what overflows it, so the screen must never do that.
        { width: 412, height: 800, deviceScaleFactor: 3, isMobile: true },
    ];
    for (const size of sizes) {
        const page = await browser.newPage({
            viewport: { width: size.width, height: size.height },
            deviceScaleFactor: size.deviceScaleFactor,
            isMobile: size.isMobile,
        });
        await page.goto(server.url);
        await waitForShown(page, 'Kurvimestari');
        const box = await page.evaluate(() => {
            const cells = document.querySelectorAll('#screen > span');
            const first = cells[0].getBoundingClientRect();
            const last = cells[cells.length - 1].getBoundingClientRect();
            return { left: first.left, top: first.top, right: last.right, bottom: last.bottom,
                width: first.width, height: first.height };
        });
        const label = JSON.stringify(size);
        assert.ok(box.left >= 0 && box.top >= 0, label);
        assert.ok(box.right <= size.width && box.bottom <= size.height, label);
        // Large enough to fill most of the window's width or height.
        assert.ok(box.right - box.left > size.width * 0.8 || box.bottom - box.top > size.height * 0.7, label);
        // Layout keeps sixty-fourths of a pixel, so a whole device pixel may be off by that.
        for (const value of [box.left, box.top, box.width, box.height]) {
            const devicePixels = value * size.deviceScaleFactor;
            assert.ok(Math.abs(devicePixels - Math.round(devicePixels)) < 0.05, `${label}: ${value}`);
        }
        await page.close();
    }
});

test('?lang=en plays in English, and the switch starts the chosen language, remembered', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url + '?lang=en');
    await pictureShown(page, 1);
    assert.match(await page.getAttribute('#picture', 'aria-label'), /TOP QUALITY/);
    for (let picture = 2; picture <= 3; ++picture) {
        await page.keyboard.press('Enter');
        await pictureShown(page, picture);
    }
    await page.keyboard.press('Enter');
    await pictureGone(page);
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    await waitForText(page, 'Gimme your name (max 20 chars) ');
    await typeLine(page, 'Anna');
    let rows = await waitForText(page, 'So which team would you like to manage???');
    await typeLine(page, '2');
    await waitForText(page, 'Okay pal. Now at least pick a difficulty level.');
    await typeLine(page, '3');
    rows = await waitForText(page, 'RALLI SANOMAT - January 1998');
    await page.keyboard.press('Enter');
    rows = await waitForText(page, 'My choice: ');
    assert.equal(rows[4].slice(0, 39).trimEnd(), ' Your name: Anna');
    assert.equal(rows[17], ' Q. QUIT THE GAME');
    // The page's own texts follow the game.
    assert.equal(await page.getAttribute('html', 'lang'), 'en');
    assert.equal(await page.getAttribute('#said', 'aria-label'), 'New on the screen');
    assert.equal(await page.getAttribute('#rows', 'aria-label'), 'Game screen');
    assert.equal(await page.getAttribute('#languages a[aria-current]', 'hreflang'), 'en');
    const heard = await page.locator('#said').innerText();
    assert.ok(heard.includes('Picture: A round red rubber stamp'), heard);
    await page.screenshot({ path: path.join(screenshots, 'main-menu-en.png') });

    // Remembered for the next visit, until the switch says Suomi; an unknown one is Finnish.
    await page.goto(server.url);
    await pictureShown(page, 1);
    assert.equal(await page.getAttribute('html', 'lang'), 'en');
    await Promise.all([page.waitForEvent('load'), page.click('#languages a[hreflang="fi"]')]);
    await pictureShown(page, 1);
    assert.equal(await page.getAttribute('html', 'lang'), 'fi');
    assert.match(await page.getAttribute('#picture', 'aria-label'), /LAATULEIMA/);
    await page.goto(server.url);
    await pictureShown(page, 1);
    assert.equal(await page.getAttribute('html', 'lang'), 'fi');
    await page.goto(server.url + '?lang=xx');
    await pictureShown(page, 1);
    assert.equal(await page.getAttribute('html', 'lang'), 'fi');
    assert.match(await page.getAttribute('#picture', 'aria-label'), /LAATULEIMA/);
    assert.deepEqual(errors, []);
    await context.close();
});

// An English game whose translations could not be had does not start, nor start in Finnish
// under English keys: the page says so in English, with a new game and the Finnish one there.
test('an English game without its catalogue says so, whatever came instead of it', async () => {
    const whole = readFileSync(path.join(site, 'catalogue-en.txt'));
    const cases = [
        { name: 'not found', answer: (route) => route.fulfill({ status: 404, body: '' }) },
        { name: 'the network failed', answer: (route) => route.abort() },
        { name: 'cut short', answer: (route) => route.fulfill({ body: whole.subarray(0, whole.length - 100) }) },
        { name: 'another file', answer: (route) => route.fulfill({ body: '<!DOCTYPE html>\n<html lang="fi">' }) },
    ];
    for (const { name, answer } of cases) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.route('**/catalogue-en.txt', answer);
        await page.goto(server.url + '?lang=en');
        await page.waitForSelector('#restart:not([hidden])', { timeout: 15000 });
        assert.match(await page.textContent('#message'), /English texts could not be loaded/, name);
        assert.deepEqual((await rowTexts(page)).filter((row) => row !== ''), [], name);
        assert.ok(await page.isVisible('#languages a[hreflang="fi"]'), name);
        assert.deepEqual(errors, [], name);
        await context.close();
    }
});

// The hall of fame in the page's storage, from this tab and others, and the table the end
// screen's link shows, read by a screen reader as a table.
test('a game that ends enters the hall of fame, shown as a table from the end screen', async () => {
    const { page, errors } = await open(browser, server.url);
    await waitForShown(page, "Kurvimestari '98  V1.0");
    // Another tab's career with a title, and a text no game wrote.
    await page.evaluate(() => {
        localStorage.setItem('kurvimestari.hall.1.toinen', 'kurvimestari-hall-of-fame=1\n'
            + 'managerName=Mestari\tteamName=Ltalli\tdifficulty=6\tseasons=2\tchampionships=1'
            + '\tbestSeasonPlace=1\tbestSeasonPoints=80\tmoney=2500000\tstarted=1/1998'
            + '\tended=5/2000\tending=fired\tseed=\tplayed=2026-12-31\n');
        localStorage.setItem('kurvimestari.hall.2.rikki', 'rikki');
    });
    await page.reload();
    await playNewGame(page, 'Tulokas');
    await typeLine(page, 'q');
    await pictureShown(page, 4);
    await page.keyboard.press('Enter');
    await page.waitForSelector('#restart:not([hidden])');

    await page.getByRole('link', { name: 'Kunniagalleria' }).click();
    const table = page.getByRole('table', { name: 'Kurvimestarin kunniagalleria, paras ensin' });
    await table.waitFor({ timeout: 5000 });
    assert.deepEqual(await table.getByRole('columnheader').allTextContents(), ['Sija', 'Manageri',
        'Talli', 'Mestaruudet', 'Kaudet', 'Paras sija', 'Parhaan kauden pisteet', 'Rahaa lopussa',
        'Taso', 'Alkoi', 'Päättyi', 'Miten', 'Siemen', 'Pelattu']);
    const rows = await table.locator('tbody tr')
        .evaluateAll((found) => found.map((row) => [...row.cells].map((cell) => cell.textContent)));
    const today = await page.evaluate(() => {
        const now = new Date();
        const two = (number) => String(number).padStart(2, '0');
        return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
    });
    assert.deepEqual(rows, [
        ['1', 'Mestari', 'Ltalli', '1', '2', '1', '80', '2500000', '6', '1/1998', '5/2000', 'sai potkut',
            '', '2026-12-31'],
        ['2', 'Tulokas', 'Korvalan Talli Oy', '0', '0', '-', '-', '1000000', '3', '1/1998', '1/1998',
            'lopetti', '', today],
    ]);
    assert.equal(await page.textContent('#hall-notice'),
        'Kunniagalleriaa ei voi lukea: tiedosto ei ole Kurvimestarin kunniagalleria.');
    const stored = await page.evaluate(() => Object.keys(localStorage)
        .filter((key) => key.startsWith('kurvimestari.hall.')).sort());
    assert.equal(stored.length, 3, stored.join(', '));
    assert.ok(stored.includes('kurvimestari.hall.1.toinen'), stored.join(', '));
    assert.ok(stored.includes('kurvimestari.hall.2.rikki.bad'), stored.join(', '));
    await page.screenshot({ path: path.join(screenshots, 'hall-of-fame.png') });

    // In a phone's narrow window the table scrolls within the dialog, which stays inside the
    // window with its caption's words in sight.
    await page.setViewportSize({ width: 360, height: 740 });
    const shown = await page.evaluate(() => {
        const box = (rect) => ({ left: rect.left, right: rect.right });
        const words = document.createRange();
        words.selectNodeContents(document.querySelector('#hall caption'));
        return { hall: box(document.getElementById('hall').getBoundingClientRect()),
            caption: box(words.getBoundingClientRect()), width: window.innerWidth };
    });
    assert.ok(shown.hall.left >= 0 && shown.hall.right <= shown.width, JSON.stringify(shown));
    assert.ok(shown.caption.left >= shown.hall.left && shown.caption.right <= shown.hall.right,
        JSON.stringify(shown));
    await page.getByRole('button', { name: 'Sulje' }).click();
    assert.ok(await table.isHidden());
    assert.deepEqual(errors, []);
    await page.close();
});

// A browser that keeps nothing: storage refused outright, as with cookies blocked, or refusing
// every write, as when full. Run in the page before its own script.
function refuseStorage() {
    Object.defineProperty(window, 'localStorage', {
        get() {
            throw new DOMException('The operation is insecure.', 'SecurityError');
        },
    });
}
function storageFull() {
    Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
}

test('a browser that keeps nothing is told once, in the game\'s language, and the game plays on', async () => {
    const cases = [
        { name: 'storage refused', script: refuseStorage, query: '',
            told: 'Tämä selain ei säilytä pelejä: kesken jäänyttä peliä ei voi jatkaa myöhemmin.' },
        { name: 'storage full', script: storageFull, query: '?lang=en',
            told: "This browser won't keep your games: one left unfinished can't be picked up later." },
    ];
    for (const { name, script, query, told } of cases) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        await context.addInitScript(script);
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(server.url + query);
        await page.waitForFunction((text) => document.getElementById('message').textContent === text, told)
            .catch(async (error) => {
                throw new Error(`${name}: ${error.message}; the status line says "${await page.textContent('#message')}"`);
            });
        const heardTold = () => page.$$eval('#said p', (lines, text) => lines.filter((line) => line.textContent === text).length, told);
        if (query === '') {
            await page.screenshot({ path: path.join(screenshots, 'storage-refused.png') });
            await playNewGame(page, 'Muistiton');
            await typeLine(page, '6');
            await waitForText(page, ' Päivä / Vuosi:    2 / 1998');
            // Hidden, the page cannot keep the game either, and says nothing more of it.
            await page.evaluate(() => {
                Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
                document.dispatchEvent(new Event('visibilitychange'));
            });
        } else {
            await waitForShown(page, "Kurvimestari '98  V1.0");
        }
        assert.equal(await page.textContent('#message'), told, name);
        assert.equal(await heardTold(), 1, name);
        assert.deepEqual(errors, [], name);
        await context.close();
    }
});

// Notes each picture the page fetches, with the picture then on show: its count, or 0.
function watchPictureFetches() {
    window.pictureFetches = [];
    const fetchOriginal = window.fetch;
    window.fetch = (resource, options) => {
        const url = String(resource);
        if (url.includes('pictures/')) {
            const picture = document.getElementById('picture');
            const shown = picture && !picture.hidden ? Number(picture.dataset.count) : 0;
            window.pictureFetches.push({ file: url.slice(url.lastIndexOf('/') + 1), shown });
        }
        return fetchOriginal(resource, options);
    };
}

test('each picture is fetched while the one before it shows, so that none waits on the link', async () => {
    for (const [query, suffix] of [['', ''], ['?lang=en', '-en']]) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        await context.addInitScript(watchPictureFetches);
        const page = await context.newPage();
        await page.goto(server.url + query);
        for (let picture = 1; picture <= 3; ++picture) {
            await pictureShown(page, picture);
            await page.waitForFunction((count) => window.pictureFetches.length > count, picture);
            await page.keyboard.press('Enter');
        }
        const fetches = await page.evaluate(() => window.pictureFetches);
        assert.deepEqual(fetches, [
            { file: `leima${suffix}.pcx`, shown: 0 },
            { file: `rutiini${suffix}.pcx`, shown: 1 },
            { file: `kansi${suffix}.pcx`, shown: 2 },
            { file: `credits${suffix}.pcx`, shown: 3 },
        ], query);
        await context.close();
    }
});
