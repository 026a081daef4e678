// Keeps the site in a cache of its own version, so that the game starts and plays without the
// network once it has been loaded: the page and the game as the worker is installed, and the
// pictures and the catalogue of each language the game has been played in, as the page asks for
// them. The build writes the version and the files in; a new build has another version, which
// the browser finds when it checks this file, and the new worker then fetches the site afresh,
// with the pictures the old one kept, and drops the old cache.
'use strict';

const version = '@VERSION@';
// The page is kept under its folder's address, as the browser loaded it: the browser's own cache
// then has it already, and a first visit does not fetch the whole page a second time.
const page = './';
const files = '@FILES@'.split(' ').map((file) => (file === 'index.html' ? page : file));
const pictures = '@PICTURES@'.split(' ');
const cacheName = 'kurvimestari-' + version;

// Each file is checked with the server, so that no old copy from the browser's own cache joins
// the new version, but a copy that is still current is not sent again.
const fresh = (file) => new Request(file, { cache: 'no-cache' });

// The files of a language, its pictures and its catalogue (`pictures` lists both): the Finnish
// ones by their own names, the others with the language as a suffix (pictures/leima-en.pcx,
// catalogue-en.txt).
function picturesOf(language) {
    const suffix = /-([a-z]+)\.[a-z]+$/;
    return pictures.filter((file) => (file.match(suffix)?.[1] ?? 'fi') === language);
}

async function picturesKeptBefore() {
    const kept = new Set();
    for (const name of await caches.keys()) {
        if (!name.startsWith('kurvimestari-') || name === cacheName)
            continue;
        const cache = await caches.open(name);
        for (const file of pictures) {
            if (await cache.match(file))
                kept.add(file);
        }
    }
    return Array.from(kept);
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        await cache.addAll([...files, ...await picturesKeptBefore()].map(fresh));
        await self.skipWaiting();
    })());
});

// The page tells the language it plays in; its pictures are kept from then on.
self.addEventListener('message', (event) => {
    const language = event.data?.language;
    if (typeof language !== 'string')
        return;
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        const missing = [];
        for (const file of picturesOf(language)) {
            if (!await cache.match(file))
                missing.push(file);
        }
        await cache.addAll(missing.map(fresh));
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith('kurvimestari-') && name !== cacheName)
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        // Any address of the page, with or without a query, is the page.
        const cached = request.mode === 'navigate'
            ? await cache.match(page)
            : await cache.match(request, { ignoreSearch: true });
        return cached ?? fetch(request);
    })());
});
