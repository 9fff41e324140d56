// Whether the page's own script came: where it did not (a server that is
// down, a site/ copied in part), the page says that the course could not be
// loaded and what to check (#unloaded), instead of loading for ever. A script
// of its own, inline and in ES5 like the browser check, since the page's
// script is the one that may be missing; the policy allows no inline
// handler, so it looks once the page has loaded, when every script that
// came has run.
(function () {
  'use strict';

  window.addEventListener('load', function () {
    var body = document.body;
    var started = window.Module && window.Module.quindoraDevice;
    if (started || body.getAttribute('data-program') !== 'loading') return;
    body.setAttribute('data-program', 'failed');
    document.getElementById('unloaded').removeAttribute('hidden');
    document.title = 'Quindora — o curso não carregou';
  });
})();
