// The browser build as players' own devices use it: a phone keyboard that composes words, the
// display scaling of laptops, two tabs of one browser, what a screen reader is told, and a
// finger on a touch screen.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { devices } from 'playwright-core';

import { pastTheCredits, pictureShown, rowTexts, toMainMenu, toNamePrompt, useSite, waitForShown, waitForText } from './page.mjs';

const site = useSite(before, after);
const phone = devices['Pixel 7'];
const prompt = 'Annappa nimi (max. 20 merkkiä) ';

// Waits until the game has taken every key and waits for the next.
function settled(page) {
    return page.waitForFunction(() => document.getElementById('frame').dataset.waiting === 'key'
        && !Module.page.hasKey());
}

// What the phone's keyboard does, through Chromium's own input method channel.
function keyboardOf(session, page) {
    return {
        compose: (text) => session.send('Input.imeSetComposition',
            { text, selectionStart: text.length, selectionEnd: text.length }),
        commit: (text) => session.send('Input.insertText', { text }),
        // The keyboard's Backspace outside a word being composed: the field's own deletion.
        erase: () => page.evaluate(() => document.execCommand('delete')),
        // Autocorrect puts a word in place of the last one typed.
        replaceLast: async (length, text) => {
            await page.evaluate((count) => {
                const field = document.getElementById('keys');
                field.setSelectionRange(field.value.length - count, field.value.length);
            }, length);
            await session.send('Input.insertText', { text });
        },
        paste: (text) => session.send('Input.insertText', { text }),
        hardware: (text) => page.keyboard.type(text),
    };
}

test('a phone keyboard types exactly what it commits, however it gets there', async () => {
    const context = await site.browser.newContext({ ...phone });
    const page = await context.newPage();
    await page.goto(site.url);
    await toNamePrompt(page);
    const keys = keyboardOf(await context.newCDPSession(page), page);
    const cases = [
        {
            name: 'a word composed letter by letter, then committed',
            typing: async () => {
                for (const text of ['P', 'Pe', 'Pek', 'Pekk', 'Pekka'])
                    await keys.compose(text);
                await keys.commit('Pekka');
            },
            typed: 'Pekka',
        },
        {
            name: 'Backspace inside the word being composed, and after it',
            typing: async () => {
                for (const text of ['S', 'Sa', 'San', 'Sa', 'Sat'])
                    await keys.compose(text);
                await keys.commit('Sat');
                await keys.erase();
                await keys.compose('u');
                await keys.commit('u');
            },
            typed: 'Sau',
        },
        {
            name: 'two words, the second replaced by autocorrect',
            typing: async () => {
                await keys.compose('Aki');
                await keys.commit('Aki ');
                await keys.compose('Kalle');
                await keys.commit('Kalle');
                await keys.replaceLast(5, 'Kallio');
            },
            typed: 'Aki Kallio',
        },
        { name: 'a paste', typing: () => keys.paste('Sanna Virtanen'), typed: 'Sanna Virtanen' },
        { name: 'a hardware keyboard on the phone', typing: () => keys.hardware('Äijä'), typed: 'Äijä' },
    ];
    // The line as the game takes it, key by key, wherever on the screen the prompt stands.
    await page.evaluate(() => {
        const takeKey = Module.page.takeKey;
        Module.page.takeKey = () => {
            const code = takeKey();
            if (code === -2)
                window.line.pop();
            else if (code > 0)
                window.line.push(String.fromCodePoint(code));
            return code;
        };
    });
    for (const { name, typing, typed } of cases) {
        await page.evaluate(() => { window.line = []; });
        await typing();
        await settled(page);
        assert.equal(await page.evaluate(() => window.line.join('')), typed, name);
        // Cleared for the next case with Backspace, also on the keyboard's empty field.
        for (let i = 0; i < Array.from(typed).length; ++i)
            await page.keyboard.press('Backspace');
        await settled(page);
    }
    await keys.compose('Pek');
    await keys.compose('Pekka');
    await keys.commit('Pekka');
    await page.keyboard.press('Enter');
    await waitForText(page, 'Valitse, herra Pekka');
    await context.close();
});

// The screen's pixels on the device that are not `wanted` (an RGB triple), read back through a
// canvas. The shot is taken of whole CSS pixels around the screen, and only the screen's own
// device pixels inside it are looked at.
async function pixelsOtherThan(page, wanted) {
    const { box, ratio } = await page.evaluate(() => {
        const { x, y, width, height } = document.getElementById('screen').getBoundingClientRect();
        return { box: { x, y, width, height }, ratio: window.devicePixelRatio };
    });
    const clip = { x: Math.floor(box.x), y: Math.floor(box.y) };
    clip.width = Math.ceil(box.x + box.width) - clip.x;
    clip.height = Math.ceil(box.y + box.height) - clip.y;
    const inside = {
        left: Math.round((box.x - clip.x) * ratio),
        top: Math.round((box.y - clip.y) * ratio),
        width: Math.round(box.width * ratio),
        height: Math.round(box.height * ratio),
    };
    const shot = await page.screenshot({ clip, scale: 'device' });
    return page.evaluate(async ([data, area, [red, green, blue]]) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(area.left, area.top, area.width, area.height).data;
        const rows = new Set();
        let count = 0;
        for (let i = 0; i < pixels.length; i += 4) {
            if (pixels[i] !== red || pixels[i + 1] !== green || pixels[i + 2] !== blue) {
                ++count;
                rows.add(Math.floor(i / 4 / area.width));
            }
        }
        return { count, rows: Array.from(rows).slice(0, 8) };
    }, [shot.toString('base64'), inside, wanted]);
}

test('coloured cells meet without seams at any display scaling', async () => {
    for (const deviceScaleFactor of [1, 1.25, 1.5, 2]) {
        const context = await site.browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor });
        const page = await context.newPage();
        await page.goto(site.url);
        await toNamePrompt(page);
        // The game waits for a name; every cell is made a blank on green, so that any pixel
        // of another colour is a seam.
        await page.evaluate(() => {
            const updates = [];
            for (let cell = 0; cell < 80 * 25; ++cell)
                updates.push(cell, 0x20, 15, 2);
            Module.page.draw(updates, 1, 1, false);
        });
        const seams = await pixelsOtherThan(page, [0x00, 0xAA, 0x00]);
        assert.deepEqual(seams, { count: 0, rows: [] }, `seams at ${deviceScaleFactor}`);
        await context.close();
    }
    // As players see it: the closing screen's green box.
    for (const deviceScaleFactor of [1.25, 1.5]) {
        const page = await site.browser.newPage({ viewport: { width: 1000, height: 700 }, deviceScaleFactor });
        await page.goto(site.url);
        await toMainMenu(page, 'Skaalaaja');
        await page.keyboard.press('q');
        await page.keyboard.press('Enter');
        await pictureShown(page, 4);
        await page.keyboard.press('Enter');
        await page.waitForSelector('#restart:not([hidden])');
        await page.screenshot({ path: path.join(site.screenshots, `exit-screen-${deviceScaleFactor}.png`) });
        await page.close();
    }
});

// The page as a browser has it when its tab goes to the background or comes back.
function setVisibility(page, state) {
    return page.evaluate((visibility) => {
        Object.defineProperty(document, 'visibilityState', { value: visibility, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, state);
}

function keptGames(page) {
    return page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('kurvimestari.kept.')));
}

test('a game still running or on offer in one tab is never offered or removed in another', async () => {
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
    const first = await context.newPage();
    await first.goto(site.url);
    await toMainMenu(first, 'Ensimmäinen');
    await first.keyboard.type('6');
    await first.keyboard.press('Enter');
    await waitForText(first, ' Päivä / Vuosi:    2 / 1998');
    await setVisibility(first, 'hidden');
    const stored = await keptGames(first);
    assert.equal(stored.length, 1);

    // A second tab starts a game of its own and leaves the first tab's alone.
    const second = await context.newPage();
    await second.goto(site.url);
    await toNamePrompt(second);
    const rows = await rowTexts(second);
    assert.ok(!rows.some((row) => row.includes('Jatketaanko')), rows.join('\n'));
    assert.deepEqual(await keptGames(second), stored);

    // The first tab comes back and plays on; in the background again it keeps its new day.
    await setVisibility(first, 'visible');
    await first.keyboard.type('6');
    await first.keyboard.press('Enter');
    await waitForText(first, ' Päivä / Vuosi:    3 / 1998');
    await setVisibility(first, 'hidden');
    assert.equal((await keptGames(first)).length, 1);
    // The phone discards the first tab; of two tabs started together, one offers its game, as
    // it was last, and the other starts a game of its own.
    await first.close();
    const [third, fourth] = await Promise.all([context.newPage(), context.newPage()]);
    await Promise.all([third.goto(site.url), fourth.goto(site.url)]);
    await Promise.all([pastTheCredits(third), pastTheCredits(fourth)]);
    const asked = (page) => page.waitForFunction(() => /Jatketaanko|Annappa nimi/.test(document.getElementById('rows').textContent))
        .then(() => rowTexts(page));
    const screens = await Promise.all([asked(third), asked(fourth)]);
    const offers = screens.filter((rows) => rows.some((row) => row.includes('Jatketaanko siitä mihin jäätiin ? (K/E)')));
    assert.equal(offers.length, 1, screens.map((rows) => rows.join('\n')).join('\n\n'));
    assert.equal(offers[0][22], ' Kesken jäänyt peli: Ensimmäinen, Korvalan Talli Oy, päivä 3 / 1998');
    await context.close();
});

function heardEntries(page) {
    return page.$$eval('#said > div', (entries) => entries.map((entry) =>
        Array.from(entry.children, (line) => line.textContent)));
}

test('a screen reader is told a typed name once, and the main menu a column at a time', async () => {
    const page = await site.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(site.url);
    const { row } = await toNamePrompt(page);
    const before = (await heardEntries(page)).length;
    for (const letter of 'Sanna') {
        await page.keyboard.press(letter);
        await settled(page);
    }
    assert.ok((await rowTexts(page))[row].includes(prompt + 'Sanna'));
    // The reader echoes what is typed; the page says at most the key.
    const typing = (await heardEntries(page)).slice(before).flat();
    assert.ok(typing.join('').length <= 'Sanna'.length, JSON.stringify(typing));

    await page.keyboard.press('Enter');
    await waitForText(page, 'Mitäs tallia haluaisit manageroida ???');
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await waitForText(page, 'Okei kamu. Valise nyt ainakin vaikeusaste.');
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await waitForText(page, 'RALLI SANOMAT - Tammikuu 1998');
    await page.keyboard.press('Enter');
    const menu = await waitForText(page, 'Valintani : ');
    await page.waitForFunction(() => document.getElementById('frame').dataset.waiting === 'key');
    const heard = (await heardEntries(page)).at(-1);
    // The left column through, then the right, and the question last.
    const left = menu.slice(2, 18).map((text) => text.slice(0, 39).replace(/\s+/g, ' ').trim()).filter(Boolean);
    const right = menu.slice(2, 6).map((text) => text.slice(39).replace(/\s+/g, ' ').trim()).filter(Boolean);
    assert.deepEqual(heard, [...left, ...right, 'Valintani :']);
    assert.ok(heard.includes('Sinun nimesi: Sanna'), JSON.stringify(heard));
    await page.close();
});

test('on a touch screen a tap ends a picture and the new game button is as large as the keys', async () => {
    const context = await site.browser.newContext({ ...phone });
    const page = await context.newPage();
    await page.goto(site.url);
    await waitForShown(page, "Kurvimestari '98");
    // The third picture stays until a key; the tap is that key.
    for (let picture = 1; picture <= 3; ++picture) {
        await pictureShown(page, picture);
        await page.tap('#frame');
    }
    await page.waitForSelector('#picture', { state: 'hidden', timeout: 5000 });
    await page.tap('#touch button[data-key="Enter"]');
    await waitForText(page, prompt);
    await page.keyboard.type('Napauttaja');
    await page.keyboard.press('Enter');
    await waitForText(page, 'Mitäs tallia haluaisit manageroida ???');
    for (const answer of ['2', '3']) {
        await page.tap(`#touch button[data-key="${answer}"]`);
        await page.tap('#touch button[data-key="Enter"]');
        await page.waitForFunction(() => document.getElementById('frame').dataset.waiting === 'key');
    }
    await waitForText(page, 'RALLI SANOMAT - Tammikuu 1998');
    await page.tap('#touch button[data-key="Enter"]');
    await waitForText(page, 'Valintani : ');
    await page.tap('#touch button[data-key="q"]');
    await page.tap('#touch button[data-key="Enter"]');
    await pictureShown(page, 4);
    await page.tap('#frame');
    await page.waitForSelector('#restart:not([hidden])');
    const button = await page.locator('#restart').boundingBox();
    assert.ok(button.width >= 44 && button.height >= 44, JSON.stringify(button));
    await context.close();
});
