// Keeps every file of the site in a cache of its own version, so that the game starts and plays
// without the network once it has been loaded. The build writes the version and the files in;
// a new build has another version, which the browser finds when it checks this file, and the
// new worker then fetches the whole site afresh and drops the old cache.
'use strict';

const version = '@VERSION@';
const files = '@FILES@'.split(' ');
const cacheName = 'kurvimestari-' + version;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        // Each file is checked with the server, so that no old copy from the browser's own
        // cache joins the new version, but a copy that is still current is not sent again.
        await cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' })));
        await self.skipWaiting();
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
            ? await cache.match('index.html')
            : await cache.match(request, { ignoreSearch: true });
        return cached ?? fetch(request);
    })());
});
