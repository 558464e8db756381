// The page's service worker: it keeps every file of one build in a cache named for that build's
// content hash, so that the game plays offline, and a new build (a new hash, hence a new worker)
// replaces the old cache the next time the page is opened online.
//
// Online, every file comes from the network and the cache only stands in when the network
// fails: a new build is then served at once on the next visit, and a page is never a mix of two
// builds' files. ./web.sh writes the list and the hash below (web/make_offline.mjs).

const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'spookwick-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('spookwick-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(async (error) => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, { ignoreSearch: true }) ||
                 (request.mode === 'navigate' && await cache.match('./'));
    if (kept) return kept;
    throw error;
  }));
});
