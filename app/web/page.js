// The page around the program: the button that starts it again, and the
// service worker that keeps the site working offline. The program itself
// (quindora.js) finds the canvas, the text box and the live region.
'use strict';

var Module = typeof Module === 'object' ? Module : {};

document.getElementById('again').addEventListener('click', function () {
  location.reload();
});

// Served over HTTPS (or from localhost), the site is kept for offline use;
// the single file, opened from a folder, needs no worker.
if ('serviceWorker' in navigator && window.isSecureContext && document.body.dataset.edition === 'site') {
  navigator.serviceWorker.register('service_worker.js').catch(function () {});
}
