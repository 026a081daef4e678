// A game cut off is kept in the page's storage. The game hands over its text at every main
// menu; it is stored only when the page is hidden or closed in the middle of a game, under a
// key of its own with the time and the page, so that games of several tabs never replace each
// other. Each page holds a lock named after it for as long as it lives, and one for the kept
// game it offers, so that no other tab or window of the browser offers, removes or goes on
// with a game that is still running or on offer: two tabs never play the same kept game.
const keptPrefix = 'kurvimestari.kept.';
const pageLockPrefix = 'kurvimestari.page.';
const offerLockPrefix = 'kurvimestari.offer.';

import { setAside, storage } from './storage.js';

// `playing()` says whether the game still runs, so that a game that has ended keeps nothing;
// `refused()` is called when a game could not be kept.
export function createKeptGame(playing, refused) {
    const pageId = Math.random().toString(36).slice(2);
    let keptText = '';
    let storedKey = null;
    let offeredKey = null;
    // Before the game looks for a kept game, the page takes the lock of the newest one that no
    // other page holds or offers; taking it is one step for the whole browser, so two tabs
    // started together never offer the same game.
    let held = new Set();
    const locks = navigator.locks;
    const forever = () => new Promise(() => {});
    locks?.request(pageLockPrefix + pageId, forever);
    const ready = locks ? chooseOffer() : Promise.resolve();

    async function chooseOffer() {
        try {
            held = new Set((await locks.query()).held.map((lock) => lock.name));
            for (const key of candidates()) {
                const taken = await new Promise((resolve) => {
                    locks.request(offerLockPrefix + key, { ifAvailable: true }, (lock) => {
                        resolve(lock !== null);
                        return lock ? forever() : undefined;
                    });
                });
                if (taken) {
                    offeredKey = key;
                    return;
                }
            }
        } catch {
            // No locks to be had: nothing is offered rather than a game another tab may play.
        }
    }

    // Whether a game kept under `key` belongs to another page still open, or is on offer there.
    function inUse(key) {
        const page = key.slice(keptPrefix.length).split('.')[1];
        return held.has(pageLockPrefix + page) || held.has(offerLockPrefix + key);
    }

    // The kept games that may be offered, the newest first by the time in their keys.
    function candidates() {
        const store = storage();
        if (!store)
            return [];
        const found = [];
        for (let i = 0; i < store.length; ++i) {
            const key = store.key(i);
            if (key.startsWith(keptPrefix) && !key.endsWith('.bad') && !inUse(key))
                found.push({ key, time: Number(key.slice(keptPrefix.length).split('.')[0]) });
        }
        return found.sort((a, b) => b.time - a.time).map(({ key }) => key);
    }

    function store() {
        if (!playing() || !keptText)
            return;
        const store = storage();
        const key = keptPrefix + Date.now() + '.' + pageId;
        try {
            store.setItem(key, keptText);
            if (storedKey && storedKey !== key)
                store.removeItem(storedKey);
            storedKey = key;
        } catch {
            // Storage full or refused: the game goes unkept, as a file that cannot be written.
            refused();
        }
    }

    function forgetStored() {
        if (storedKey)
            storage()?.removeItem(storedKey);
        storedKey = null;
    }

    // The text of the kept game on offer, or null when there is none.
    function keptGame() {
        if (!locks)
            offeredKey = candidates()[0] ?? null;
        const text = offeredKey === null ? null : storage()?.getItem(offeredKey) ?? null;
        if (text === null)
            offeredKey = null;
        return text;
    }

    function removeKeptGame() {
        if (offeredKey)
            storage()?.removeItem(offeredKey);
    }

    function setKeptGameAside() {
        setAside(offeredKey);
    }

    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden')
            store();
    });
    window.addEventListener('pagehide', store);

    return {
        ready,
        keptGame,
        removeKeptGame,
        setKeptGameAside,
        forgetStored,
        keep: (text) => {
            keptText = text;
            if (!text)
                forgetStored();
        },
    };
}
