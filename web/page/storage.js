// The page's local storage, which a browser may refuse: in a private window, with cookies
// blocked, or when it is full. Whatever it refuses, the game plays on.

// The storage, or null when even looking at it is refused.
export function storage() {
    try {
        return window.localStorage;
    } catch {
        return null;
    }
}

export function recall(key) {
    try {
        return storage()?.getItem(key) ?? null;
    } catch {
        return null;
    }
}

// Stores `value` under `key`; says whether it was kept.
export function remember(key, value) {
    try {
        const store = storage();
        store?.setItem(key, value);
        return store !== null;
    } catch {
        return false;
    }
}

// Moves what is stored under `key` to `key` + '.bad', where nothing reads it, for a text the
// game could not read.
export function setAside(key) {
    const store = storage();
    if (!store || !key)
        return;
    try {
        store.setItem(key + '.bad', store.getItem(key));
    } catch {
        // Too large to copy: it goes, as it could never be read.
    }
    store.removeItem(key);
}

// Whether the browser keeps what the page stores, tried with a small entry of its own.
export function storageKeeps() {
    const probe = 'kurvimestari.probe';
    if (!remember(probe, '1'))
        return false;
    storage().removeItem(probe);
    return true;
}
