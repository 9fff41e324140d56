// Start-up, where this browser can run the course (browser_check.js): the
// device is handed the page's elements, what a tap is (page_taps.js) and
// what the page says after the screen (page_titles.js); each part starts,
// and the program loads. body's data-program is "running" from a run's
// first wait on. Served over HTTPS (or from localhost), the site is kept
// for offline use once the page has loaded (the worker fetches every file
// again); the single file, opened from a folder, needs no worker. Come
// back to from another page (the browser's back-forward cache), the site
// loads again where the learner had not begun its run, so that a new
// version on the server is seen; a run begun stays as it was.
const startPage = () => {
  const body = document.body;
  if (body.dataset.program === 'unsupported') return;
  Module.quindoraDevice = {
    canvas: document.getElementById('screen'),
    keys: document.getElementById('keys'),
    reader: document.getElementById('reader'),
    area: document.documentElement,
    tapKey: taps.key,
    guide: titles.guide
  };
  document.addEventListener('quindorawait', () => {
    if (body.dataset.program !== 'running') body.dataset.program = 'running';
  });
  layout.start();
  titles.start();
  taps.start();
  ended.start();
  guide.start();
  course.start();
  loading.start();
  const site = document.documentElement.dataset.edition === 'site';
  if ('serviceWorker' in navigator && window.isSecureContext && site) {
    window.addEventListener('load', () => navigator.serviceWorker.register('service_worker.js').catch(() => {}));
  }
  let begun = false;
  document.addEventListener('quindora', (event) => {
    if (event.detail.type === 'phase' && event.detail.phase !== 'credits') begun = true;
  });
  window.addEventListener('pageshow', (event) => {
    if (site && event.persisted && !begun) location.reload();
  });
};

startPage();
