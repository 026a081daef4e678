// What a screen reader and a keyboard get from the browser build: axe-core finds nothing wrong,
// the screen reads as 25 rows of text, pictures have their texts, and the log says what a key
// changed, not the whole screen again.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { devices } from 'playwright-core';

import { pictureShown, rowTexts, toMainMenu, useSite, waitForShown, waitForText } from './page.mjs';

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
