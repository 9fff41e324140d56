// Keeps the site working offline, and never in the way of a new version:
// the server comes first. Each file is asked of the server again (the
// browser's own cache made to ask too), and only where the server cannot
// be reached is the stored copy served. So the first load after the files
// change, when the server can be reached, is the new version; offline, the
// stored one. A new version of the site is a new worker (its store's name
// changes with the files), which stores the new files and drops the old
// ones; it never reloads a page. The teacher's pages are not the learner's:
// each of their files is kept as it is served, so that a page opened once
// opens offline too, and the pages that ask store all of theirs (the
// workshop, WORKSHOP, asks once it is opened; the guide, GUIDE, has no
// script and is kept as it is served). A new version stores them again
// where the one before had them.
'use strict';

var STORE = 'quindora-@VERSION@';
var FILES = @FILES@;
var WORKSHOP = @WORKSHOP@;
var GUIDE = @GUIDE@;
var TEACHERS = [WORKSHOP, GUIDE];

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

// The teacher's files a store of a version before holds: each page's
// (WORKSHOP, GUIDE) whose first file it has.
function teachersStoredBefore() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('quindora-') === 0 && name !== STORE;
    }).map(function (name) {
      return caches.open(name).then(function (store) {
        return Promise.all(TEACHERS.map(function (files) {
          return store.match(files[0], {ignoreSearch: true}).then(function (found) { return found ? files : []; });
        }));
      });
    }));
  }).then(function (found) {
    var files = [];
    found.forEach(function (stores) {
      stores.forEach(function (group) {
        group.forEach(function (file) { if (files.indexOf(file) < 0) files.push(file); });
      });
    });
    return files;
  });
}

function isTeachersFile(url) {
  var name = new URL(url).pathname.split('/').pop();
  return WORKSHOP.indexOf(name) >= 0 || GUIDE.indexOf(name) >= 0;
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all([caches.open(STORE), teachersStoredBefore()]).then(function (opened) {
    return opened[0].addAll(fresh(FILES.concat(opened[1])));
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

// A teacher's file as the server gives it, kept for its next visit offline.
function keptTeachersFile(request, response) {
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
  var teachers = isTeachersFile(event.request.url);
  event.respondWith(fetch(event.request, {cache: 'no-cache'}).then(function (response) {
    return teachers ? keptTeachersFile(event.request, response) : response;
  }).catch(function (error) {
    return caches.open(STORE).then(function (store) {
      return store.match(event.request, {ignoreSearch: true});
    }).then(function (stored) {
      if (stored) return stored;
      throw error;
    });
  }));
});
