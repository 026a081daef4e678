// The page side of the browser console: draws the game's 80x25 cells, queues the keys and wakes
// the game (game.js) when one comes. The game reaches this through Module.page. The page also
// keeps the screen as text for screen readers, offers keys on touch screens and registers the
// service worker that keeps the site for offline play.
import { catalogue, catalogueReady } from './catalogue.js';
import { createContrast } from './contrast.js';
import { createHall } from './hall.js';
import { createKeptGame } from './kept-game.js';
import { createKeys } from './keys.js';
import { createLayout } from './layout.js';
import { createLiveRegion } from './live-region.js';
import { registerWorker } from './offline.js';
import { createPictures, fetchPicture } from './pictures.js';
import { createScreen } from './screen.js';
import { storageKeeps } from './storage.js';
import { language, rememberLanguage, texts } from './texts.js';
import { createTouchKeys } from './touch-keys.js';

const byId = (id) => document.getElementById(id);
const elements = {
    root: document.documentElement,
    page: byId('page'),
    frame: byId('frame'),
    screen: byId('screen'),
    cursor: byId('cursor'),
    picture: byId('picture'),
    keys: byId('keys'),
    status: byId('status'),
    message: byId('message'),
    restart: byId('restart'),
    rowsView: byId('rows'),
    said: byId('said'),
    touch: byId('touch'),
    typing: byId('typing'),
    hallLink: byId('hall-link'),
    hall: byId('hall'),
    hallTable: byId('hall-table'),
    hallNotice: byId('hall-notice'),
    hallClose: byId('hall-close'),
    contrast: byId('contrast'),
};
const { message, restart } = elements;

// The page in the language of the game: its texts, the answers of the K/E keys (Y/N in
// English), and the switch, which starts the other language with the rest of the address kept.
function showLanguage() {
    document.documentElement.lang = language;
    message.textContent = texts.loading;
    restart.textContent = texts.restart;
    elements.rowsView.setAttribute('aria-label', texts.screen);
    elements.keys.setAttribute('aria-label', texts.keyboard);
    elements.said.setAttribute('aria-label', texts.log);
    elements.touch.setAttribute('aria-label', texts.touchKeys);
    elements.typing.setAttribute('aria-label', texts.typing);
    elements.contrast.textContent = texts.contrast;
    elements.touch.querySelector('[data-key="Backspace"]').setAttribute('aria-label', texts.backspace);
    for (const [finnish, answer] of [['k', texts.yes], ['e', texts.no]]) {
        const button = elements.touch.querySelector(`[data-key="${finnish}"]`);
        button.dataset.key = answer;
        button.textContent = answer.toUpperCase();
    }
    const switcher = byId('languages');
    switcher.setAttribute('aria-label', texts.languages);
    for (const link of switcher.querySelectorAll('a')) {
        const address = new URL(window.location.href);
        address.searchParams.set('lang', link.hreflang);
        link.href = address.search;
        if (link.hreflang === language)
            link.setAttribute('aria-current', 'true');
    }
    rememberLanguage();
}
showLanguage();

let running = true;
const playing = () => running;
const screen = createScreen(elements);
const reader = createLiveRegion(elements, screen);
const keys = createKeys(elements, playing, reader.announce, reader.keyTaken);
let workerRegistered = false;
const pictures = createPictures(elements, keys, reader, () => {
    // The worker fills its cache once the game has what its start needs, so that it never
    // takes a slow link's room from the first screen.
    if (!workerRegistered)
        registerWorker(updated, language);
    workerRegistered = true;
});
const hall = createHall(elements, texts);
const fit = createLayout(elements, screen);
createContrast(elements, screen.setColours, keys.focusGame);

// A browser that keeps nothing is told of once, in the status line and to a screen reader;
// the game plays on, as the terminal's does when it cannot write its file.
let toldUnkept = false;
function tellUnkept() {
    if (toldUnkept || !running)
        return;
    toldUnkept = true;
    message.textContent = texts.unkept;
    reader.say([texts.unkept]);
    fit();
}
const kept = createKeptGame(playing, tellUnkept);
createTouchKeys(elements, keys.push, fit);

function draw(updates, cursorRow, cursorColumn, cursorVisible) {
    reader.showRows(screen.draw(updates, cursorRow, cursorColumn, cursorVisible));
}

function end(text) {
    running = false;
    keys.stop();
    screen.hideCursor();
    reader.announce();
    reader.say([text]);
    pictures.hide();
    message.textContent = text;
    restart.hidden = false;
    fit();
}

function updated() {
    if (running && message.textContent === '') {
        message.textContent = texts.updated;
        fit();
    }
}
restart.addEventListener('click', () => window.location.reload());
keys.keepFocus();

window.Module = {
    page: {
        draw,
        // A picture that has had its time goes when the game next waits, for a key or a while.
        waitForKey: (milliseconds) => {
            pictures.hide();
            return keys.waitForKey(milliseconds);
        },
        hasKey: keys.hasKey,
        takeKey: keys.takeKey,
        showPicture: pictures.showPicture,
        fetchPicture: pictures.fetchPicture,
        // A game that ended through its closing screen keeps nothing.
        finish: () => {
            kept.forgetStored();
            end(texts.ended);
        },
        keptGame: kept.keptGame,
        removeKeptGame: kept.removeKeptGame,
        setKeptGameAside: kept.setKeptGameAside,
        keep: kept.keep,
        hallCount: hall.count,
        hallText: hall.text,
        setHallAside: hall.setAside,
        enterInHall: hall.enter,
        showHall: hall.show,
        language: () => language,
        catalogue,
        catalogueFailed: () => end(texts.noCatalogue),
    },
    // The game looks for a kept game as it starts, once the page knows which are in use, and
    // sets its language once the translations are in.
    preRun: [() => {
        for (const [name, ready] of [['kept games', kept.ready], ['catalogue', catalogueReady]]) {
            window.Module.addRunDependency(name);
            ready.then(() => window.Module.removeRunDependency(name));
        }
    }],
    onRuntimeInitialized: () => {
        // The first picture comes a second after the first screen: fetched now, it is there in
        // time, and it never shared a slow link with the game's own files.
        fetchPicture(texts.firstPicture);
        message.textContent = '';
        fit();
        if (!storageKeeps())
            tellUnkept();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => end(texts.failed),
};
