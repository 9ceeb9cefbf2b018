// Keeps the page's files for offline use, one cache per release: a release's cache is filled
// whole (drel.js and drel.wasm of the same build, with every other file) before its worker takes
// over, the caches of older releases go only then, and every request is answered from the one
// release's cache, so a returning visitor never gets files of two builds. A new release waits
// until the page asks it to take over ("new version: reload").
'use strict';

// The release: a digest of every file below, written by the build.
const RELEASE = '@DREL_RELEASE@';
const CACHE = 'drel-' + RELEASE;
const FILES = [@DREL_SITE_FILES@];

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so that the cache holds this release's files.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))
      .catch((e) => caches.delete(CACHE).then(() => {
        throw e;
      }))));
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('drel-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Only the page's own files; a bank fetched from elsewhere goes to the network as it is.
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page with any query (?args=, ?bank=) is the same page.
    const cached = request.mode === 'navigate'
      ? await cache.match('./') : await cache.match(request, { ignoreSearch: false });
    return cached || fetch(request);
  }));
});
