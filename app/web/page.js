// The page around the program: the wasm's loading and its progress, a
// message where the browser cannot run it, the layout (upright, the
// picture at the full width from the top; above a phone's keyboard, the
// cursor's row in view), the lines that guide and the title from the
// tutor's events, the end, and the offline service worker.
//
// In a learning platform (body's data-platform="scorm", set by its own
// script) the end sends the learner back to the course page, in the words
// of #ended-course, which that script may change.

var Module = typeof Module === 'object' ? Module : {};

var QuindoraPage = (function () {
  'use strict';

  // The smallest module that uses WebAssembly's exception handling (a
  // try block), which the program is built with.
  var EXCEPTIONS_PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 7, 1, 5, 0, 6, 64, 11, 11];
  var hasWasm = typeof WebAssembly === 'object' && typeof WebAssembly.validate === 'function';
  var runnable = hasWasm && WebAssembly.validate(new Uint8Array(EXCEPTIONS_PROBE));

  var page = {
    phase: '',
    counts: null,        // the last score panel's {framesPassed, wrongReplies}
    endReason: '',
    ended: false,
    heldKeys: {},        // the keys down now, by code
    endedAt: 0,
    armed: false,        // the end's buttons take keys again
    cursor: {top: -1, bottom: -1},
    full: {width: 0, height: 0},
    insecureShown: false
  };

  function element(id) {
    return document.getElementById(id);
  }

  function show(id, shown) {
    var e = element(id);
    if (e && e.hidden === shown) {
      e.hidden = !shown;
      return true;
    }
    return false;
  }


  // The browser cannot run the program: the page says what Quindora is and
  // what the browser lacks, and the program's script stays quiet.
  function unsupported() {
    Module.printErr = function () {};
    Module.instantiateWasm = function () { return {}; };
    if (!hasWasm) {
      // The program's script stops at its first use of WebAssembly.
      window.addEventListener('error', function (event) {
        if (document.body && document.body.dataset.program === 'unsupported') event.preventDefault();
      });
    }
    var say = function () {
      document.body.dataset.program = 'unsupported';
      show('unsupported', true);
      document.title = 'Quindora — navegador sem suporte';
    };
    if (document.body) say(); else document.addEventListener('DOMContentLoaded', say);
  }

  function progress(received, total) {
    var bar = element('progress');
    if (!bar) return;
    if (total > 0) {
      bar.value = Math.min(received / total, 1);
    } else {
      bar.removeAttribute('value');
    }
  }

  // The site's wasm, fetched at once; its bytes counted as they come.
  function fetchWasm() {
    return fetch('quindora.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('quindora.wasm: ' + response.status);
      var total = Number(response.headers.get('content-length')) || 0;
      if (!response.body || typeof ReadableStream !== 'function') return response;
      var reader = response.body.getReader();
      var received = 0;
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) {
              controller.close();
              return;
            }
            received += part.value.byteLength;
            progress(received, total);
            controller.enqueue(part.value);
          });
        },
        cancel: function (reason) { return reader.cancel(reason); }
      });
      return new Response(counted, {headers: response.headers});
    });
  }

  function loadProgram() {
    var fetched = Module.wasmBinary ? null : fetchWasm();
    Module.instantiateWasm = function (imports, receive) {
      var instantiated = function (result) { receive(result.instance, result.module); };
      var compiled;
      if (!fetched) {
        compiled = WebAssembly.instantiate(Module.wasmBinary, imports);
      } else {
        // A server that does not call the file application/wasm only costs
        // the streaming compile.
        var whole = function () {
          return fetched.then(function (response) { return response.arrayBuffer(); }).then(function (bytes) {
            return WebAssembly.instantiate(bytes, imports);
          });
        };
        compiled = WebAssembly.instantiateStreaming
            ? WebAssembly.instantiateStreaming(fetched.then(function (response) { return response.clone(); }), imports)
                  .catch(whole)
            : whole();
      }
      compiled.then(instantiated, function () {
        document.body.dataset.program = 'failed';
        show('unsupported', true);
      });
      return {};
    };
  }


  function touchDevice() {
    return navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia('(pointer: coarse)').matches);
  }

  // The picture's place in the canvas, in CSS pixels: its largest centred
  // 4:3 rectangle, as the program scales into it.
  function pictureBox(canvas) {
    var w = canvas.clientWidth;
    var h = canvas.clientHeight;
    var pw = Math.min(w, h * 4 / 3);
    var ph = Math.min(h, w * 3 / 4);
    return {top: canvas.offsetTop + (h - ph) / 2, height: ph, width: pw};
  }

  // Lays the page out in the visual viewport. A phone's keyboard takes the
  // bottom of it (or of the page, where the browser resizes the page): the
  // page keeps its height and moves up just enough for the cursor's row.
  function place() {
    var body = document.body;
    var viewport = window.visualViewport;
    // A pinch zoom is the learner's own.
    if (viewport && Math.abs(viewport.scale - 1) > 0.01) return;
    var width = document.documentElement.clientWidth || window.innerWidth;
    var height = window.innerHeight;
    var top = viewport ? viewport.offsetTop : 0;
    var visible = viewport ? Math.min(viewport.height, height) : height;
    var touch = touchDevice();
    body.classList.toggle('touch', touch);
    // On a touch device a page that only got shorter has a keyboard over it.
    if (!touch || width !== page.full.width || height > page.full.height) page.full = {width: width, height: height};
    var full = page.full.height;
    body.classList.toggle('portrait', width < full);
    body.style.height = full + 'px';
    var shift = 0;
    var canvas = element('screen');
    if (visible < full - 1 && canvas && page.cursor.top >= 0) {
      var picture = pictureBox(canvas);
      var bottom = picture.top + picture.height;
      if (bottom > visible) {
        // The cursor's row, and a little of what is below it, in view.
        var rowHeight = (page.cursor.bottom - page.cursor.top) * picture.height;
        var cursorBottom = picture.top + page.cursor.bottom * picture.height + rowHeight / 2;
        shift = Math.max(0, Math.min(cursorBottom - visible, bottom - visible));
      }
    }
    body.style.top = (top - shift) + 'px';
    body.dataset.shift = String(Math.round(shift));
  }


  function label(text) {
    return String(text).replace(/[-\s]+$/, '').trim();
  }

  var TITLES = {
    credits: 'Quindora',
    enter: 'Quindora',
    start: 'Quindora — escolha da pergunta',
    panel: 'Quindora — placar',
    lastKey: 'Quindora — interrompido'
  };

  function onTutorEvent(event) {
    var detail = event.detail || {};
    if (detail.type === 'phase') {
      page.phase = detail.phase;
      if (TITLES[detail.phase]) document.title = TITLES[detail.phase];
      var changed = show('press', detail.phase === 'credits');
      var insecure = detail.phase === 'credits' && !page.insecureShown && needsHttps();
      if (detail.phase !== 'credits' && page.insecureShown) changed = show('insecure', false) || changed;
      if (insecure) {
        page.insecureShown = true;
        changed = show('insecure', true) || changed;
      }
      if (changed) place();
    } else if (detail.type === 'asked') {
      document.title = 'Quindora — pergunta ' + label(detail.label);
    } else if (detail.type === 'panel') {
      page.counts = {framesPassed: detail.framesPassed, wrongReplies: detail.wrongReplies};
    } else if (detail.type === 'restart') {
      page.counts = null;
    } else if (detail.type === 'ended') {
      page.endReason = detail.reason;
      if (page.ended) sayEnded();
    }
  }

  // The site served without HTTPS (and not from this machine): no offline
  // copy and no installing, which the teacher should know.
  function needsHttps() {
    return document.documentElement.dataset.edition === 'site' && !window.isSecureContext;
  }


  function inPlatform() {
    return document.body.dataset.platform === 'scorm';
  }

  function plural(n, one, many) {
    return n + ' ' + (n === 1 ? one : many);
  }

  function sayEnded() {
    var counts = element('ended-counts');
    var text = '';
    if (page.counts) {
      text = 'No último placar: ' + plural(page.counts.framesPassed, 'pergunta', 'perguntas') + ' e ' +
             plural(page.counts.wrongReplies, 'erro', 'erros') + '.';
    }
    counts.textContent = text;
    counts.hidden = !text;
    var platform = inPlatform();
    // The platform's script says its own words below (#platform-note), in
    // its own live region; this line is for a platform without one.
    var course = platform && !element('platform-note');
    show('ended-again', !platform);
    show('ended-course', course);
    var reader = element('reader');
    if (reader) {
      reader.textContent = [element('ended-title').textContent, text,
                            course ? element('ended-course').textContent : ''].filter(Boolean).join('\n');
    }
  }

  function onEnded() {
    page.ended = true;
    page.endedAt = performance.now();
    show('press', false);
    show('insecure', false);
    show('ended', true);
    document.title = 'Quindora — fim';
    sayEnded();
    place();
    element('ended').focus({preventScroll: true});
    armLater();
  }

  // Keys are taken again once every key is up and a second has passed:
  // a key of the last reply (its Enter, say) never presses a button.
  function arm() {
    if (page.armed || !page.ended) return;
    if (Object.keys(page.heldKeys).length > 0 || performance.now() - page.endedAt < 1000) return;
    page.armed = true;
    document.body.dataset.ended = 'armed';
  }

  function armLater() {
    var left = page.endedAt + 1000 - performance.now();
    setTimeout(function () {
      if (performance.now() - page.endedAt < 1000) armLater(); else arm();
    }, Math.max(0, left) + 5);
  }

  function keyName(event) {
    return event.code || event.key || 'Unidentified';
  }

  function guard(event) {
    if (page.ended && !page.armed) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }

  function watchKeys() {
    window.addEventListener('keydown', function (event) {
      page.heldKeys[keyName(event)] = true;
      guard(event);
    }, true);
    window.addEventListener('keypress', guard, true);
    window.addEventListener('keyup', function (event) {
      delete page.heldKeys[keyName(event)];
      guard(event);
      arm();
    }, true);
    // Keys released elsewhere are never told.
    window.addEventListener('blur', function () {
      page.heldKeys = {};
      arm();
    });
  }


  function start() {
    if (!runnable) return;
    watchKeys();
    document.addEventListener('quindora', onTutorEvent);
    document.addEventListener('quindora-ended', onEnded);
    document.addEventListener('quindora-cursor', function (event) {
      page.cursor = event.detail;
      place();
    });
    element('again').addEventListener('click', function () {
      location.reload();
    });
    window.addEventListener('resize', place);
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', place);
      window.visualViewport.addEventListener('scroll', place);
    }
    place();
  }

  if (runnable) {
    loadProgram();
  } else {
    unsupported();
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }

  // Served over HTTPS (or from localhost), the site is kept for offline
  // use, once the page has loaded (the worker fetches every file again);
  // the single file, opened from a folder, needs no worker.
  if (runnable && 'serviceWorker' in navigator && window.isSecureContext &&
      document.documentElement.dataset.edition === 'site') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service_worker.js').catch(function () {});
    });
  }

  return page;
})();
