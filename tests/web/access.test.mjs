// What a screen reader and a keyboard get from the browser build: axe-core finds nothing wrong,
// the screen reads as 25 rows of text, pictures have their texts, and the log says what a key
// changed, not the whole screen again.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { devices } from 'playwright-core';

import { pastTheCredits, pictureShown, rowTexts, toMainMenu, useSite, waitForShown, waitForText } from './page.mjs';

const site = useSite(before, after);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The rules axe-core breaks, with the elements that break them. The page's own policy allows
// no inline script, so axe comes in through the test's own channel to the page.
async function axeViolations(page) {
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document));
    return results.violations.map((violation) => ({
        rule: violation.id,
        elements: violation.nodes.map((node) => node.target.join(' ')),
    }));
}

function heardEntries(page) {
    return page.$$eval('#said > div', (entries) => entries.map((entry) =>
        Array.from(entry.children, (line) => line.textContent)));
}

test('the desktop page reads as text and passes axe-core, pictures and menus alike', async () => {
    const page = await site.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(site.url);
    await pictureShown(page, 1);
    // The picture on show is an image with its Finnish text.
    assert.match(await page.getByRole('img').getAttribute('aria-label'), /kumileima/);

    const rows = await toMainMenu(page, 'Äijä');
    assert.deepEqual(await axeViolations(page), []);

    // The 25 rows in order, as the screen shows them, without the lines the page draws.
    const read = await page.$$eval('#rows > div', (divs) => divs.map((div) => div.textContent));
    assert.equal(read.length, 25);
    assert.deepEqual(read, rows);
    assert.equal(await page.getAttribute('#screen', 'aria-hidden'), 'true');
    const screenText = await page.getByRole('region', { name: 'Pelin ruutu' }).innerText();
    assert.ok(screenText.includes('Q. LOPETA PELAAMINEN'), screenText);

    // At the menu prompt the log ends with the question. A digit typed and taken back adds
    // nothing, as the reader echoes keys itself.
    let heard = await heardEntries(page);
    assert.ok(heard.at(-1).includes('Päivä / Vuosi: 1 / 1998'), JSON.stringify(heard.at(-1)));
    assert.equal(heard.at(-1).at(-1), 'Valintani :');
    const waits = async () => page.waitForFunction(() => document.getElementById('frame').dataset.waiting === 'key'
        && !Module.page.hasKey());
    // The log keeps a short history, so a new entry is told by the last one's mark.
    const lastNew = () => page.evaluate(() => !document.getElementById('said').lastElementChild.dataset.heard);
    await page.evaluate(() => { document.getElementById('said').lastElementChild.dataset.heard = 'yes'; });
    for (const key of ['1', 'Backspace']) {
        await page.keyboard.press(key);
        await waits();
    }
    assert.equal(await lastNew(), false, JSON.stringify((await heardEntries(page)).at(-1)));

    // The last picture too: the closing one after quitting.
    await page.keyboard.type('q');
    await page.keyboard.press('Enter');
    await pictureShown(page, 4);
    assert.match(await page.getByRole('img').getAttribute('aria-label'), /KIITOS PELAAMISESTA/);
    assert.deepEqual(await axeViolations(page), []);
    await page.keyboard.press('Enter');
    await waitForText(page, "KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!");
    await page.waitForSelector('#restart:not([hidden])');
    // The box is drawn; its text is read.
    const closing = (await rowTexts(page))[1];
    assert.ok(closing.startsWith('    │'));
    assert.equal((await page.$$eval('#rows > div', (divs) => divs[1].textContent)),
        closing.replaceAll('│', ' ').trimEnd());
    assert.deepEqual((await heardEntries(page)).at(-1), ['Peli päättyi.']);
    assert.deepEqual(await axeViolations(page), []);

    // Tab leaves the game for the page's button, and the focus stays there.
    await page.keyboard.press('Tab');
    await page.waitForTimeout(100);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    await page.close();
});

test('the phone page with its keys passes axe-core', async () => {
    const context = await site.browser.newContext({ ...devices['Pixel 7'] });
    const page = await context.newPage();
    await page.goto(site.url);
    await waitForShown(page, "Kurvimestari '98  V1.0");
    await page.waitForSelector('#touch:not([hidden])');
    assert.deepEqual(await axeViolations(page), []);
    await context.close();
});

test('with the keys on show, Tab reaches them, and each key plays once wherever the focus is', async () => {
    const page = await site.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(site.url + '?keys=on');
    await toMainMenu(page, 'Näppäilijä');
    // Past the status line's switches, which stand at the side as on a phone turned sideways.
    for (let press = 0; press < 4; ++press)
        await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.key), '1');
    // Enter presses the button, which types its digit; it does not reach the game as Enter too.
    await page.keyboard.press('Enter');
    await waitForText(page, 'Valintani : 1');
    await page.keyboard.press('2');
    let rows = await waitForText(page, 'Valintani : 12');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.waitForFunction(() => document.querySelectorAll('#rows > div')[22].textContent === 'Valintani :');
    rows = await rowTexts(page);
    assert.equal(rows[5], ' Päivä / Vuosi:    1 / 1998');
    await page.close();
});

// What has the focus: the game's key field, or a control of the page by its text.
const focused = (page) => page.evaluate(() => {
    const holder = document.activeElement;
    return holder.id === 'keys' ? 'game' : holder.textContent.trim();
});

test('every control of the page works from the keyboard alone, and typing goes on to the game', async () => {
    const page = await site.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(site.url);
    await toMainMenu(page, 'Näppäimistö');
    assert.equal(await focused(page), 'game');
    // Tab goes through the page's controls in their order.
    const order = [];
    for (let press = 0; press < 3; ++press) {
        await page.keyboard.press('Tab');
        order.push(await focused(page));
    }
    assert.deepEqual(order, ['Suomi', 'English', 'Suuri kontrasti']);

    // Space presses the contrast switch, and the keys go back to the game: the day passes.
    await page.keyboard.press(' ');
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
    assert.equal(await focused(page), 'game');
    await page.keyboard.type('6');
    await page.keyboard.press('Enter');
    await waitForText(page, ' Päivä / Vuosi:    2 / 1998');

    // Enter on a language follows its link, in the middle of the game, which is kept.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'English');
    await Promise.all([page.waitForURL(/lang=en/), page.keyboard.press('Enter')]);
    await pastTheCredits(page);
    await waitForText(page, 'Shall we carry on where we left off? (Y/N)');
    assert.equal(await focused(page), 'game');
    await page.keyboard.press('y');
    const rows = await waitForText(page, 'My choice: ');
    assert.equal(rows[5], ' Day: 2   Year: 1998');
    // The choice of contrast was kept with the language, and the switch speaks English.
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
    assert.equal(await page.textContent('#contrast'), 'High contrast');
    await page.close();
});

// Contrast as the web reckons it, from the colours as the page shows them ("rgb(r, g, b)").
function contrast(first, second) {
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((value) => {
            const share = Number(value) / 255;
            return share <= 0.03928 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// Each cell with a character to read, as its colours show.
const textCells = (page) => page.$$eval('#screen > span', (cells) => cells.map((cell, index) => {
    const style = getComputedStyle(cell);
    return { index, text: cell.textContent, color: style.color, background: style.backgroundColor };
}).filter((cell) => cell.text.trim() !== '' && cell.color !== cell.background));

test('the high-contrast choice lightens only the colours that read poorly, and is remembered', async () => {
    const page = await site.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(site.url);
    await toMainMenu(page, 'Kontrasti');
    // By default the game's own colours: the menu's Q. is the PC's dark blue on black.
    const plain = await textCells(page);
    const quit = plain.find((cell) => cell.index === 17 * 80 + 1);
    assert.equal(quit.text, 'Q');
    assert.deepEqual([quit.color, quit.background], ['rgb(0, 0, 170)', 'rgb(0, 0, 0)']);
    assert.ok(plain.some((cell) => contrast(cell.color, cell.background) < 4.5));

    await page.click('#contrast');
    const high = await textCells(page);
    assert.equal(high.length, plain.length);
    for (const [index, cell] of high.entries()) {
        const before = plain[index];
        const label = JSON.stringify({ before, cell });
        assert.equal(cell.background, before.background, label);
        assert.ok(contrast(cell.color, cell.background) >= 4.5, label);
        if (contrast(before.color, before.background) >= 4.5)
            assert.equal(cell.color, before.color, label);
    }
    assert.notEqual(high.find((cell) => cell.index === quit.index).color, quit.color);

    // Kept for the next visit, in either language; pressed again, the PC's colours are back.
    await page.goto(site.url + '?lang=en');
    await pictureShown(page, 1);
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
    assert.equal(await page.textContent('#contrast'), 'High contrast');
    await page.click('#contrast');
    await page.reload();
    await pictureShown(page, 1);
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'false');
    await page.close();
});
