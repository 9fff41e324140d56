// The program's wasm on its way before anything else of the page: the
// site fetches it, a single file unpacks it from itself (zlib-deflated,
// in base64), and either compiles it while the rest of the page and its
// script are still being read. Inline in the head, and in ES5 like the
// browser check, so that any browser parses it; one without WebAssembly
// gets nothing started. Module.quindoraWasm is the compiled module's
// promise, which the page's loading (page_loading.js) instantiates, or,
// on a page without it (the single-file workshop), Module.instantiateWasm
// here. The site's bytes are counted on the loading line's bar as they come;
// its course file, unless the address names another (?curso=), is fetched
// and read from here too (Module.quindoraCourseFetch, {name, fetched}: the
// response's status and, when it is ok, its bytes; page_course.js takes it).
(function () {
  'use strict';
  var program = window.Module || (window.Module = {});
  // {file: NAME, course: NAME} on the site; {deflated: BASE64, keep if the
  // page keeps it} in a single file.
  var WASM = '@WASM@';
  if (typeof WebAssembly !== 'object' || typeof Promise !== 'function') return;

  var showProgress = function (received, total) {
    // Not there yet while the body is read: a later part shows.
    var bar = document.getElementById('progress');
    if (!bar) return;
    if (total > 0) bar.value = Math.min(received / total, 1);
    else bar.removeAttribute('value');
  };

  var counted = function (response) {
    if (!response.body || typeof ReadableStream !== 'function') return response;
    var total = Number(response.headers.get('content-length')) || 0;
    var reader = response.body.getReader();
    var received = 0;
    return new Response(new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) {
            controller.close();
            return;
          }
          received += part.value.byteLength;
          showProgress(received, total);
          controller.enqueue(part.value);
        });
      },
      cancel: function (reason) {
        return reader.cancel(reason);
      }
    }), {headers: response.headers});
  };

  // A server that does not call the file application/wasm only costs the
  // streaming compile.
  var compiled = function (response) {
    var type = response.headers.get('content-type') || '';
    if (typeof WebAssembly.compileStreaming === 'function' && type.split(';')[0].trim() === 'application/wasm') {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) {
      return WebAssembly.compile(bytes);
    });
  };

  var fetched = function () {
    return fetch(WASM.file, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('quindora.wasm: ' + response.status);
      return compiled(counted(response));
    });
  };

  // The deflated bytes, decoded here at once, so that their compile starts
  // before the page's script is read (a fetch of a data: address, decoded
  // off the page's thread, answers only once that script has run).
  var packedBytes = function () {
    var text = atob(WASM.deflated);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  };

  var unpacked = function () {
    return new Promise(function (resolve) {
      resolve(packedBytes());
    }).then(function (packed) {
      if (typeof DecompressionStream === 'function' && typeof Blob === 'function' && Blob.prototype.stream) {
        var stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'));
        return compiled(new Response(stream, {headers: {'Content-Type': 'application/wasm'}}));
      }
      return WebAssembly.compile(quindoraInflate(packed));
    });
  };

  // Its body is read from here too: left unread, it would come only once
  // the page's script asks for it, a frame or more later.
  if (WASM.course && typeof fetch === 'function' && !/[?&]curso=/.test(location.search)) {
    var course = fetch(encodeURIComponent(WASM.course), {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) return {status: response.status, bytes: null};
      return response.arrayBuffer().then(function (bytes) {
        return {status: response.status, bytes: bytes};
      });
    });
    course.then(null, function () {});
    program.quindoraCourseFetch = {name: WASM.course, fetched: course};
  }
  // The workshop fills a learner's single file with these same bytes.
  if (WASM.keep) program.quindoraDeflatedWasm = WASM.deflated;
  var wasm = program.quindoraWasm = WASM.file ? fetched() : unpacked();
  // Its failure is the page's to tell, when it instantiates.
  wasm.then(null, function () {});
  program.instantiateWasm = function (imports, receive) {
    wasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    });
    return {};
  };
  // @INFLATE@
})();
