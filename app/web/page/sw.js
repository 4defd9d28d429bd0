// The offline cache: every file of the build is stored when the service worker installs, and
// served from the cache first, so that the installed game starts with no network. The build
// (tools/build-web.sh) fills in the version and the file list; a new build is a new cache.
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'darkhouse-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('darkhouse-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  var url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  // The page is the same whatever its query (?test and the like).
  var key = url.pathname.endsWith('/') ? new Request(url.pathname + 'index.html') : new Request(url.pathname);
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (hit) { return hit || fetch(event.request); });
  }));
});
