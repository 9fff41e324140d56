// Keeps the site working offline, and never in the way of a new version:
// the server comes first. Each file is asked of the server again (the
// browser's own cache made to ask too), and only where the server cannot
// be reached is the stored copy served. So the first load after the files
// change, when the server can be reached, is the new version; offline, the
// stored one. A new version of the site is a new worker (its store's name
// changes with the files), which stores the new files and drops the old
// ones; it never reloads a page. The teacher's workshop (WORKSHOP) is
// stored only once it is opened (its page asks, and each of its files is
// kept as it is served), and again by each new version where the one
// before had it.
'use strict';

var STORE = 'quindora-@VERSION@';
var FILES = @FILES@;
var WORKSHOP = @WORKSHOP@;

function fresh(files) {
  return files.map(function (file) {
    return new Request(file, {cache: 'no-cache'});
  });
}

function storeWorkshop() {
  return caches.open(STORE).then(function (store) {
    return store.addAll(fresh(WORKSHOP));
  });
}

// Whether a store of a version before holds the workshop.
function workshopStoredBefore() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('quindora-') === 0 && name !== STORE;
    }).map(function (name) {
      return caches.open(name).then(function (store) { return store.match(WORKSHOP[0], {ignoreSearch: true}); });
    }));
  }).then(function (found) {
    return found.some(Boolean);
  });
}

function isWorkshopFile(url) {
  var name = new URL(url).pathname.split('/').pop();
  return WORKSHOP.indexOf(name) >= 0;
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all([caches.open(STORE), workshopStoredBefore()]).then(function (opened) {
    return opened[0].addAll(fresh(opened[1] ? FILES.concat(WORKSHOP) : FILES));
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
  return fetch(request, {cache: 'no-cache'}).then(function (response) {
    if (!response.ok) return store.match(request).then(function (stored) { return stored || response; });
    return store.put(request, response.clone()).then(function () { return response; }, function () { return response; });
  }, function (failure) {
    return store.match(request).then(function (stored) { return stored || Promise.reject(failure); });
  });
}

self.addEventListener('message', function (event) {
  if (event.data === 'workshop') event.waitUntil(storeWorkshop().catch(function () {}));
});

// A workshop's file as the server gives it, kept for its next visit offline.
function keptWorkshopFile(request, response) {
  if (!response.ok) return response;
  var copy = response.clone();
  return caches.open(STORE).then(function (store) {
    return store.put(request, copy);
  }).then(function () { return response; }, function () { return response; });
}

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  if (/\.curso$/i.test(new URL(event.request.url).pathname)) {
    event.respondWith(caches.open(STORE).then(function (store) { return courseFile(store, event.request); }));
    return;
  }
  var workshop = isWorkshopFile(event.request.url);
  event.respondWith(fetch(event.request, {cache: 'no-cache'}).then(function (response) {
    return workshop ? keptWorkshopFile(event.request, response) : response;
  }).catch(function (error) {
    return caches.open(STORE).then(function (store) {
      return store.match(event.request, {ignoreSearch: true});
    }).then(function (stored) {
      if (stored) return stored;
      throw error;
    });
  }));
});
