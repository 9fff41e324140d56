// Whether this browser can run the course, decided before anything else
// runs. Where it cannot, the page says what Quindora is and what the
// browser lacks (#unsupported), body's data-program is "unsupported" (the
// page's script then starts nothing) and the program's script stays quiet.
// A script of its own, in ES5, so that any browser parses it: the page's
// and the program's script is ES2017, which a browser this old may not
// parse at all. It runs where the body is there (a deferred script, or an
// inline one at the body's end).
(function () {
  'use strict';

  // The smallest module with a function, in WebAssembly's first form,
  // which is all the program uses (no later feature: the tests check the
  // shipped wasm against it). Compiled, not only validated: a browser
  // whose content security policy knows no 'wasm-unsafe-eval' refuses to
  // compile the program's wasm under the page's policy, and refuses this.
  var PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 127, 3, 2, 1, 0, 10, 6, 1, 4, 0, 65, 0, 11];
  var compiles = function () {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') return false;
    try {
      return !!new WebAssembly.Module(new Uint8Array(PROBE));
    } catch (error) {
      return false;
    }
  };
  // What the page's and the program's script use with no fallback. A
  // browser that has them all parses their ES2017 too (async functions
  // being the newest syntax the minifier leaves), which no check here
  // could try: the policy allows no eval.
  var hasPage = typeof Promise === 'function' && typeof ResizeObserver === 'function' &&
    typeof TextEncoder === 'function' && typeof TextDecoder === 'function' && !!window.visualViewport;
  if (hasPage && compiles()) return;

  // The program's script compiles nothing and prints nothing; where it
  // cannot even parse or stops at its first use of WebAssembly, its error
  // is not the learner's to read.
  var program = window.Module || (window.Module = {});
  program.printErr = function () {};
  program.instantiateWasm = function () { return {}; };
  window.addEventListener('error', function (event) { event.preventDefault(); });

  document.body.setAttribute('data-program', 'unsupported');
  document.getElementById('unsupported').removeAttribute('hidden');
  document.title = 'Quindora — navegador sem suporte';
})();
