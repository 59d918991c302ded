// The page's service worker: keeps the page's files in a cache of this
// version, so that after one visit the page opens and calculates with no
// network. make web writes the version (a digest of every file) and the list
// of files in the two lines below; a new version is a new worker, which takes
// its own cache and drops the old one. The manual's pictures are kept when
// first shown, not on the first visit.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `rotamet-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('rotamet-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      const answer = await fetch(request);
      if (answer.ok) cache.put(request, answer.clone());
      return answer;
    }),
  );
});
