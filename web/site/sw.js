// Keeps the page's files for offline use: each request is answered from the cache when it has
// the file, and the cache is brought up to date from the network behind it.
'use strict';

const CACHE = 'drel-1';
const FILES = [
  './', 'index.html', 'page.js', 'keys.js', 'store.js', 'tone.js', 'course.js', 'platform.js',
  'style.css', 'drel.js',
  'drel.wasm', 'manifest.webmanifest', 'icon.svg', 'sample/Drel.txt', 'sample/ZT.def',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Only the page's own files; a bank fetched from elsewhere goes to the network as it is.
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page with any query (?args=, ?bank=) is the same page.
    const cached = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    const fresh = fetch(request).then((response) => {
      if (response.ok && (cached || request.mode === 'navigate')) {
        cache.put(request.mode === 'navigate' ? './' : request, response.clone());
      }
      return response;
    });
    if (cached) {
      event.waitUntil(fresh.catch(() => {}));
      return cached;
    }
    return fresh;
  }));
});
