// The page around the program: the site's wasm fetched and compiled while
// the program's script still loads, the button that starts the program
// again, and the service worker that keeps the site working offline. The
// program itself (quindora.js) finds the canvas, the text box and the live
// region.

var Module = typeof Module === 'object' ? Module : {};

// The single file brings its wasm along (Module.wasmBinary).
if (!Module.wasmBinary && typeof WebAssembly === 'object' && typeof fetch === 'function') {
  var wasmResponse = fetch('quindora.wasm', {credentials: 'same-origin'});
  Module.instantiateWasm = function (imports, receive) {
    var instantiated = function (result) { receive(result.instance, result.module); };
    // A server that does not call the file application/wasm only costs
    // the streaming compile.
    var whole = function () {
      return wasmResponse.then(function (response) { return response.arrayBuffer(); }).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    };
    var compiled = WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(wasmResponse.then(function (response) { return response.clone(); }), imports)
              .catch(whole)
        : whole();
    compiled.then(instantiated, function (error) {
      console.error('Quindora: the program could not be loaded: ' + error);
    });
    return {};
  };
}

document.addEventListener('DOMContentLoaded', function () {
  document.getElementById('again').addEventListener('click', function () {
    location.reload();
  });
});

// Served over HTTPS (or from localhost), the site is kept for offline use,
// once the page has loaded (the worker fetches every file again); the
// single file, opened from a folder, needs no worker.
if ('serviceWorker' in navigator && window.isSecureContext && document.documentElement.dataset.edition === 'site') {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service_worker.js').catch(function () {});
  });
}
