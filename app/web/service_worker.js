// Keeps the site working offline: on its first load every file of the site
// is stored, and from then on each is served from the store. A new version
// of the site is a new worker (its store's name changes with the files), which
// stores the new files and drops the old ones.
'use strict';

var STORE = 'quindora-@VERSION@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) {
    return store.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('quindora-') === 0 && name !== STORE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// A course file (the site's, or one ?curso= named) comes from the server
// while it answers, and is kept, so that the course opens offline too.
function courseFile(store, request) {
  return fetch(request).then(function (response) {
    if (!response.ok) return store.match(request).then(function (stored) { return stored || response; });
    return store.put(request, response.clone()).then(function () { return response; }, function () { return response; });
  }, function (failure) {
    return store.match(request).then(function (stored) { return stored || Promise.reject(failure); });
  });
}

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  if (/\.curso$/i.test(new URL(event.request.url).pathname)) {
    event.respondWith(caches.open(STORE).then(function (store) { return courseFile(store, event.request); }));
    return;
  }
  event.respondWith(caches.open(STORE).then(function (store) {
    return store.match(event.request, {ignoreSearch: true}).then(function (stored) {
      return stored || fetch(event.request);
    });
  }));
});
