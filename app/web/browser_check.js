// Whether this browser can run the course, decided before anything else
// runs. Where it cannot, the page says what Quindora is and what the
// browser lacks (#unsupported), body's data-program is "unsupported" (the
// page's script then starts nothing) and the program's script stays quiet.
// A script of its own, in ES5, so that any browser parses it: the page's
// and the program's script is ES2020, which a browser this old may not
// parse at all. It runs where the body is there (a deferred script, or an
// inline one at the body's end).
(function () {
  'use strict';

  // The smallest module that uses WebAssembly's exception handling (a
  // try block), which the program is built with; a browser that has it has
  // ES2020 too.
  var EXCEPTIONS_PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 7, 1, 5, 0, 6, 64, 11, 11];
  var hasWasm = typeof WebAssembly === 'object' && typeof WebAssembly.validate === 'function';
  if (hasWasm && WebAssembly.validate(new Uint8Array(EXCEPTIONS_PROBE))) return;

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
