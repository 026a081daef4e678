// A game cut off is kept in the page's storage. The game hands over its text at every main
// menu; it is stored only when the page is hidden or closed in the middle of a game, under a
// key of its own with the time, so that games of several tabs never replace each other.
const keptPrefix = 'kurvimestari.kept.';

const storage = () => {
    try {
        return window.localStorage;
    } catch {
        return null;
    }
};

// `playing()` says whether the game still runs, so that a game that has ended keeps nothing.
export function createKeptGame(playing) {
    const pageId = Math.random().toString(36).slice(2);
    let keptText = '';
    let storedKey = null;
    let offeredKey = null;

    function store() {
        const store = storage();
        if (!store || !playing() || !keptText)
            return;
        const key = keptPrefix + Date.now() + '.' + pageId;
        try {
            store.setItem(key, keptText);
            if (storedKey && storedKey !== key)
                store.removeItem(storedKey);
            storedKey = key;
        } catch {
            // Storage full or refused: the game goes unkept, as a file that cannot be written.
        }
    }

    function forgetStored() {
        if (storedKey)
            storage()?.removeItem(storedKey);
        storedKey = null;
    }

    // The newest game kept by any page, by the time in its key; null when there is none.
    function keptGame() {
        const store = storage();
        if (!store)
            return null;
        let newest = null;
        for (let i = 0; i < store.length; ++i) {
            const key = store.key(i);
            if (!key.startsWith(keptPrefix) || key.endsWith('.bad'))
                continue;
            const time = Number(key.slice(keptPrefix.length).split('.')[0]);
            if (newest === null || time > newest.time)
                newest = { key, time };
        }
        offeredKey = newest?.key ?? null;
        return offeredKey === null ? null : store.getItem(offeredKey);
    }

    function removeKeptGame() {
        if (offeredKey)
            storage()?.removeItem(offeredKey);
    }

    function setKeptGameAside() {
        const store = storage();
        if (!store || !offeredKey)
            return;
        try {
            store.setItem(offeredKey + '.bad', store.getItem(offeredKey));
        } catch {
            // Too large to copy: it goes, as it could never be read.
        }
        store.removeItem(offeredKey);
    }

    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden')
            store();
    });
    window.addEventListener('pagehide', store);

    return {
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
