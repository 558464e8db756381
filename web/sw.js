// The page's service worker: it keeps every file of one build in a cache named for the copy's
// scope and the build's content hash, so that the game plays offline, and a new build (a new
// hash, hence a new worker) replaces the old cache the next time the page is opened online.
// Copies of the page at two places of one site keep caches of their own.
//
// Online, every file comes from the network, past the browser's HTTP cache, and the cache only
// stands in when the network fails or answers with an error: a new build is then served at once
// on the next visit. A page is never a mix of two builds' files: the worker knows each file's
// SHA-256, so it knows whether a page it serves is of its own build, and the files that page asks
// for then come from the network only while they are that build's, and from the cache otherwise.
// A page of another (newer) build gets the network's files alone.
//
// Nothing is fetched twice on a first visit: the install step takes each file from the HTTP
// cache where the page has just loaded it (when the host lets it be kept), and fetches only what
// is not there. Every online visit checks the cache against the hashes and fetches again what is
// missing or damaged. ./web.sh writes the list, the hashes and the build below
// (web/make_offline.mjs).

const BUILD = '@BUILD@';
// Each file's path in the page's folder ('./' for the folder) and its SHA-256's first 128 bits.
const FILES = @FILES@;
const SCOPE = self.registration.scope;
const PREFIX = `spookwick ${SCOPE} `;
const CACHE = PREFIX + BUILD;
const HOME = new URL('./', SCOPE).href;
const hashOf = new Map(Object.entries(FILES).map(([file, hash]) => [new URL(file, SCOPE).href, hash]));

// Pages by client id: true for a page of this build, false for one of another build. A page the
// worker has not seen load (it loaded before the worker took over, or the worker was restarted)
// is not in the map.
const pages = new Map();

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes), 0, 16);
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A response of `bytes` with the type the host gave: the body is read already, so neither its
// encoding nor its length carries over.
function answer(bytes, from) {
  const type = from.headers.get('Content-Type');
  return new Response(bytes, { status: from.status, statusText: from.statusText,
                               headers: type ? { 'Content-Type': type } : {} });
}

// This build's copy of a file (at any of `urls`, which hold the same bytes): from the HTTP cache
// if it holds it, else from the network past that cache; null when neither gives the right bytes.
async function fetchCopy(urls, hash) {
  const tries = [...urls.map((url) => [url, { cache: 'only-if-cached', mode: 'same-origin' }]),
                 [urls[0], { cache: 'no-cache' }]];
  for (const [url, init] of tries) {
    try {
      const response = await fetch(url, init);
      if (!response.ok) continue;
      const bytes = await response.arrayBuffer();
      if (await sha256(bytes) === hash) return answer(bytes, response);
    } catch {
      // not in the HTTP cache (or the engine has no such mode), or the network failed
    }
  }
  return null;
}

// Puts every file of this build that the cache lacks, or holds damaged, into it. Resolves to
// whether the cache then holds them all.
async function fill() {
  const cache = await caches.open(CACHE);
  const missing = new Map();  // hash: the addresses that lack it
  await Promise.all([...hashOf].map(async ([url, hash]) => {
    const kept = await cache.match(url);
    if (kept && await sha256(await kept.arrayBuffer()) === hash) return;
    missing.set(hash, [...(missing.get(hash) || []), url]);
  }));
  const results = await Promise.all([...missing].map(async ([hash, urls]) => {
    const copy = await fetchCopy(urls, hash);
    if (copy) await Promise.all(urls.map((url) => cache.put(url, copy.clone())));
    return copy !== null;
  }));
  return results.every(Boolean);
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then((complete) => {
    if (!complete) throw new Error('a file of the build could not be fetched');
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', (event) => {
  // This copy's caches of other builds, and those named before caches were named for their copy.
  const stale = (name) => name !== CACHE && (name.startsWith(PREFIX) || name.startsWith('spookwick-'));
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(stale).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function remember(id, ours) {
  if (!id) return;
  pages.delete(id);
  pages.set(id, ours);
  if (pages.size > 64) pages.delete(pages.keys().next().value);  // the oldest
}

async function respond(event, url, hash) {
  const request = event.request;
  const navigation = request.mode === 'navigate';
  const page = navigation ? undefined : pages.get(event.clientId);
  let response = null, failure = null;
  try {
    response = await fetch(new Request(request, { cache: 'no-cache' }));
  } catch (error) {
    failure = error;
  }
  if (response && response.type === 'opaqueredirect') return response;
  if (response && response.ok) {
    const bytes = await response.arrayBuffer();
    const ours = hash !== undefined && await sha256(bytes) === hash;
    if (navigation) {
      remember(event.resultingClientId, ours);
      if (ours) event.waitUntil(fill());  // online: mend the cache for the next time offline
    }
    // The page is this build's and the host has moved on: the cache keeps the page whole.
    if (!ours && page === true && hash !== undefined) {
      const kept = await (await caches.open(CACHE)).match(url);
      if (kept) return kept;
    }
    return answer(bytes, response);
  }
  // The network failed or answered an error: this build's copy, unless the page is another's.
  if (page !== false) {
    const kept = await (await caches.open(CACHE)).match(hash !== undefined ? url : HOME);
    if (kept) {
      if (navigation) remember(event.resultingClientId, true);
      return kept;
    }
  }
  if (response) return response;
  throw failure;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  url.search = url.hash = '';
  const hash = hashOf.get(url.href);
  // Files of the build, and any page of the copy (offline, the game's page stands in for it).
  if (hash === undefined && !(request.mode === 'navigate' && url.href.startsWith(SCOPE))) return;
  event.respondWith(respond(event, url.href, hash));
});
