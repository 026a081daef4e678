// Plays the browser build on a phone with touch: the on-screen keys alone, the screen fitted to
// both orientations, and the keys only where touch is the main input.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { devices } from 'playwright-core';

import { launchWithSettings, pastTheCredits, pictureShown, raceDay, rowTexts, toMainMenu, useSite, waitForShown, waitForText } from './page.mjs';

const site = useSite(before, after);
const portrait = devices['Pixel 7'];
const landscape = devices['Pixel 7 landscape'];

// The on-screen keys; letters come from the system keyboard that their keyboard key opens,
// which sends text into the page as a phone's keyboard does.
const touchKeys = {
    key: (page, key) => page.tap(`#touch button[data-key="${key}"]`),
    text: async (page, text) => {
        assert.equal(await page.getAttribute('#keys', 'inputmode'), 'none');
        await page.tap('#typing');
        assert.equal(await page.getAttribute('#keys', 'inputmode'), 'text');
        await page.keyboard.insertText(text);
        await page.tap('#typing');
        assert.equal(await page.getAttribute('#keys', 'inputmode'), 'none');
    },
};

// Turns or resizes the phone's window, and waits until the page has fitted itself to it: the
// resize is handled before the next frames are drawn.
async function resize(page, viewport) {
    await page.setViewportSize(viewport);
    await page.waitForFunction(({ width, height }) => window.innerWidth === width && window.innerHeight === height, viewport);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// Where the screen and the keys are, in CSS pixels.
function layout(page) {
    return page.evaluate(() => {
        const box = (element) => {
            const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
            return { left, top, right, bottom, width, height };
        };
        return {
            screen: box(document.getElementById('screen')),
            cell: box(document.querySelector('#screen > span')),
            keys: Array.from(document.querySelectorAll('#touch button'), box),
            labels: Array.from(document.querySelectorAll('#touch button'), (key) => key.textContent),
            clipped: Array.from(document.querySelectorAll('#touch button'))
                .filter((key) => key.scrollWidth > key.clientWidth).map((key) => key.textContent),
            status: box(document.getElementById('status')),
            switches: Array.from(document.querySelectorAll('#status a:not([hidden]), #status button:not([hidden])'), box),
            // Cells whose character is larger than the cell.
            overflowing: Array.from(document.querySelectorAll('#screen > span'))
                .filter((cell) => cell.scrollWidth > cell.clientWidth || cell.scrollHeight > cell.clientHeight).length,
            focus: document.activeElement.id,
        };
    });
}

// `narrowest` is the least width of a key in CSS pixels, which a large page zoom makes larger.
function assertFits(shown, device, label, narrowest = 44) {
    const { width, height } = device.viewport;
    const { screen, keys } = shown;
    assert.ok(screen.left >= 0 && screen.top >= 0 && screen.right <= width && screen.bottom <= height,
        `${label}: the screen leaves the window: ${JSON.stringify(screen)}`);
    // Layout keeps sixty-fourths of a pixel, so a whole device pixel may be off by that.
    for (const value of [screen.left, screen.top, screen.width, screen.height]) {
        const devicePixels = value * device.deviceScaleFactor;
        assert.ok(Math.abs(devicePixels - Math.round(devicePixels)) < 0.05, `${label}: ${value}`);
    }
    // Every digit a menu asks for, the market's 8 and 9 among them.
    assert.deepEqual(shown.labels.filter((text) => /^[0-9]$/.test(text)).sort(),
        [...'0123456789'], label);
    assert.deepEqual(shown.clipped, [], `${label}: labels wider than their keys`);
    for (const key of keys) {
        assert.ok(key.width >= narrowest && key.height >= 44, `${label}: a key too small to hit: ${JSON.stringify(key)}`);
        assert.ok(key.left >= 0 && key.top >= 0 && key.right <= width && key.bottom <= height, label);
        const overlaps = key.left < screen.right && key.right > screen.left
            && key.top < screen.bottom && key.bottom > screen.top;
        assert.ok(!overlaps, `${label}: a key over the screen: ${JSON.stringify(key)}`);
    }
}

test('a phone plays a race day with the on-screen keys alone, in both orientations', async () => {
    const context = await site.browser.newContext({ ...portrait });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(site.url);

    await toMainMenu(page, 'Pekka Päkä', touchKeys);
    let rows = await rowTexts(page);
    assert.equal(rows[4].slice(0, 39).trimEnd(), ' Sinun nimesi: Pekka Päkä');

    // Upright the screen takes the width and the keys sit below it, at the bottom.
    let shown = await layout(page);
    assertFits(shown, portrait, 'portrait');
    assert.ok(shown.screen.width >= portrait.viewport.width * 0.9, JSON.stringify(shown.screen));
    assert.ok(shown.keys.every((key) => key.top >= shown.screen.bottom));
    assert.ok(Math.max(...shown.keys.map((key) => key.bottom)) >= portrait.viewport.height - 16);
    // The keys leave the focus with the game, so a keyboard still types into it.
    assert.equal(shown.focus, 'keys');
    await page.screenshot({ path: path.join(site.screenshots, 'phone-portrait.png') });

    // Turned, the screen takes the height and the keys go to both sides.
    await resize(page, landscape.viewport);
    await page.waitForFunction(() => document.documentElement.classList.contains('landscape'));
    shown = await layout(page);
    assertFits(shown, landscape, 'landscape');
    assert.ok(shown.screen.height >= landscape.viewport.height * 0.9, JSON.stringify(shown.screen));
    assert.ok(shown.keys.some((key) => key.right <= shown.screen.left));
    assert.ok(shown.keys.some((key) => key.left >= shown.screen.right));
    await page.screenshot({ path: path.join(site.screenshots, 'phone-landscape.png') });

    // The narrowest phones still have room for every key.
    const narrow = { ...portrait, viewport: { width: 320, height: 568 } };
    await resize(page, narrow.viewport);
    await page.waitForFunction(() => !document.documentElement.classList.contains('landscape'));
    assertFits(await layout(page), narrow, 'narrow');

    // With the system keyboard open the window is short, and the keys still fit under the
    // screen.
    const short = { ...portrait, viewport: { width: portrait.viewport.width, height: 420 } };
    await resize(page, short.viewport);
    await page.waitForFunction(() => !document.documentElement.classList.contains('landscape'));
    assertFits(await layout(page), short, 'short');

    await resize(page, portrait.viewport);
    const result = await raceDay(page, touchKeys);
    rows = await waitForText(page, ' Päivä / Vuosi:    2 / 1998');

    // A screen reader heard the round's result among what came on the screen.
    const heard = await page.locator('#said').innerText();
    assert.ok(heard.split('\n').includes(result), `"${result}" not in:\n${heard}`);

    assert.deepEqual(errors, []);
    await context.close();
});

test('on-screen keys show where touch is the main input, or when asked for', async () => {
    const cases = [
        { device: { viewport: { width: 1280, height: 800 } }, query: '', shown: false },
        { device: { viewport: { width: 1280, height: 800 } }, query: '?keys=on', shown: true },
        { device: portrait, query: '', shown: true },
        { device: portrait, query: '?keys=off', shown: false },
    ];
    for (const { device, query, shown } of cases) {
        const context = await site.browser.newContext({ ...device });
        const page = await context.newPage();
        await page.goto(site.url + query);
        await waitForShown(page, 'Kurvimestari');
        assert.equal(await page.locator('#touch').isVisible(), shown, JSON.stringify({ device, query }));
        await context.close();
    }
});

// Whether two boxes share any area.
const overlap = (a, b) => a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;

// The window's edges as a box, for boxes that must stay inside it.
const inside = (box, { width, height }) => box.left >= 0 && box.top >= 0 && box.right <= width + 0.5
    && box.bottom <= height + 0.5;

test('at 200 % page zoom and with a 24 px minimum font size the screen, the keys and the switches all fit', async () => {
    // A phone of 360x740 at three device pixels to the CSS pixel; zoomed to 200 % it has half
    // the CSS pixels, each of six device pixels.
    const phone = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const zoomed = { viewport: { width: 180, height: 370 }, deviceScaleFactor: 6, isMobile: true, hasTouch: true };
    const cases = [
        { name: 'zoom-200', device: zoomed, webprefs: {}, narrowest: 24 },
        { name: 'minimum-font-24', device: phone, webprefs: { minimum_font_size: 24 }, narrowest: 44 },
        { name: 'zoom-200-minimum-font-24', device: zoomed, webprefs: { minimum_font_size: 24 }, narrowest: 24 },
    ];
    for (const { name, device, webprefs, narrowest } of cases) {
        const context = await launchWithSettings(webprefs, device);
        // Closed however the case ends: a browser of its own left open keeps the test run waiting.
        try {
            const page = context.pages()[0] ?? await context.newPage();
            const errors = [];
            page.on('pageerror', (error) => errors.push(error.message));
            await page.goto(site.url);
            await toMainMenu(page, 'Iso Teksti', touchKeys);
            await page.screenshot({ path: path.join(site.screenshots, `phone-${name}.png`) });
            const shown = await layout(page);
            // The screen as wide as the window, its text inside its cells.
            assert.ok(shown.screen.width >= device.viewport.width * 0.9, `${name}: ${JSON.stringify(shown.screen)}`);
            assert.equal(shown.overflowing, 0, `${name}: cells whose text overflows`);
            // Every key whole in the window once scrolled to, should the keys scroll.
            for (let index = 0; index < shown.keys.length; ++index) {
                await page.locator('#touch button').nth(index).scrollIntoViewIfNeeded();
                const scrolled = await layout(page);
                assertFits({ ...scrolled, keys: [scrolled.keys[index]] }, device, `${name}, ${scrolled.labels[index]}`, narrowest);
                assert.ok(!overlap(scrolled.keys[index], scrolled.status), `${name}: a key under the status line`);
            }
            // The status line's switches in the window, over neither the screen nor the keys.
            for (const item of [shown.status, ...shown.switches]) {
                assert.ok(inside(item, device.viewport), `${name}: outside the window: ${JSON.stringify(item)}`);
                assert.ok(!overlap(item, shown.screen), `${name}: over the screen: ${JSON.stringify(item)}`);
                assert.ok(shown.keys.every((key) => !overlap(item, key)), `${name}: over a key: ${JSON.stringify(item)}`);
            }
            // Enter is there to be tapped: the menu takes a day.
            await touchKeys.key(page, '6');
            await touchKeys.key(page, 'Enter');
            await waitForText(page, ' Päivä / Vuosi:    2 / 1998');
            await hallReadable(page, device.viewport, name);
            assert.deepEqual(errors, [], name);
        } finally {
            await context.close();
        }
    }
});

// Ends the game on the main menu and opens the hall of fame from the end screen, beside another
// tab's entry with long names: the dialog, its title and every entry's text inside the window,
// nothing read by scrolling sideways, and the dialog closed by its button or by Escape.
async function hallReadable(page, viewport, name) {
    await page.evaluate(() => localStorage.setItem('kurvimestari.hall.1.toinen', 'kurvimestari-hall-of-fame=1\n'
        + 'managerName=Mestari Pitkänimi\tteamName=Ralliveljestentalli\tdifficulty=6'
        + '\tseasons=2\tchampionships=1\tbestSeasonPlace=1\tbestSeasonPoints=80\tmoney=2500000'
        + '\tstarted=1/1998\tended=5/2000\tending=fired\tseed=\tplayed=2026-12-31\n'));
    await touchKeys.key(page, 'q');
    await touchKeys.key(page, 'Enter');
    await pictureShown(page, 4);
    await touchKeys.key(page, 'Enter');
    await page.waitForSelector('#restart:not([hidden])');
    for (const close of ['button', 'Escape']) {
        await page.tap('#hall-link');
        const table = page.getByRole('table', { name: 'Kurvimestarin kunniagalleria, paras ensin' });
        await table.waitFor({ timeout: 5000 });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'hall-close', name);
        assert.equal((await table.getByRole('columnheader').allTextContents()).length, 14, name);
        assert.equal(await table.getByRole('row').count(), 3, name);
        assert.equal(await table.getByRole('cell', { name: 'Ralliveljestentalli' }).count(), 1, name);
        await page.screenshot({ path: path.join(site.screenshots, `phone-${name}-hall.png`) });
        const shown = await page.evaluate(() => {
            const box = ({ left, top, right, bottom }) => ({ left, top, right, bottom });
            const words = (element) => {
                const range = document.createRange();
                range.selectNodeContents(element);
                return Array.from(range.getClientRects(), box);
            };
            const hall = document.getElementById('hall');
            return {
                hall: box(hall.getBoundingClientRect()),
                scrollWidth: hall.scrollWidth,
                clientWidth: hall.clientWidth,
                caption: words(document.querySelector('#hall caption')),
                cells: Array.from(document.querySelectorAll('#hall td'), (cell) => ({ text: cell.textContent, lines: words(cell) })),
            };
        });
        const within = (line) => line.left >= 0 && line.right <= viewport.width + 0.5;
        assert.ok(within(shown.hall), `${name}: the hall outside the window: ${JSON.stringify(shown.hall)}`);
        assert.ok(shown.scrollWidth <= shown.clientWidth, `${name}: the hall scrolls sideways: ${shown.scrollWidth} > ${shown.clientWidth}`);
        assert.ok(shown.caption.length > 0 && shown.caption.every((line) => inside(line, viewport)),
            `${name}: the title not in view: ${JSON.stringify(shown.caption)}`);
        for (const { text, lines } of shown.cells)
            assert.ok(lines.every((line) => within(line) && line.left >= shown.hall.left && line.right <= shown.hall.right),
                `${name}: "${text}" outside the window: ${JSON.stringify(lines)}`);
        if (close === 'button') {
            await page.locator('#hall-close').scrollIntoViewIfNeeded();
            const button = await page.locator('#hall-close').boundingBox();
            assert.ok(inside({ ...button, right: button.x + button.width, bottom: button.y + button.height, left: button.x, top: button.y }, viewport),
                `${name}: the close button out of reach: ${JSON.stringify(button)}`);
            await page.tap('#hall-close');
        } else {
            await page.keyboard.press('Escape');
        }
        await table.waitFor({ state: 'hidden', timeout: 5000 });
    }
}

test('a phone turned sideways keeps the switches of language and contrast at hand during play', async () => {
    const device = { viewport: { width: 740, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const context = await site.browser.newContext(device);
    const page = await context.newPage();
    await page.goto(site.url);
    await toMainMenu(page, 'Sivuttain', touchKeys);
    await page.waitForFunction(() => document.getElementById('status').classList.contains('quiet'));
    const shown = await layout(page);
    assertFits(shown, device, 'sideways');
    assert.ok(shown.screen.height >= device.viewport.height * 0.75, JSON.stringify(shown.screen));
    assert.equal(shown.switches.length, 3, JSON.stringify(shown.switches));
    for (const item of shown.switches) {
        assert.ok(item.width >= 24 && item.height >= 44, `a switch too small to hit: ${JSON.stringify(item)}`);
        assert.ok(inside(item, device.viewport), `outside the window: ${JSON.stringify(item)}`);
        assert.ok(!overlap(item, shown.screen), `over the screen: ${JSON.stringify(item)}`);
        assert.ok(shown.keys.every((key) => !overlap(item, key)), `over a key: ${JSON.stringify(item)}`);
    }
    await page.screenshot({ path: path.join(site.screenshots, 'phone-sideways-740x360.png') });
    await page.tap('#contrast');
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
    await Promise.all([page.waitForURL(/lang=en/), page.tap('#languages a[hreflang="en"]')]);
    await pastTheCredits(page, touchKeys);
    await waitForText(page, 'Shall we carry on where we left off? (Y/N)');
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
    await context.close();
});
