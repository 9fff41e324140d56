// Start-up, where this browser can run the course (browser_check.js): the
// device is handed the page's elements, what a tap is (page_taps.js) and
// what the page says after the screen (page_titles.js); each part starts,
// and the program loads. body's data-program is "running" from a run's
// first wait on. What the first picture need not wait for comes after it
// (afterFirstPicture). Served over HTTPS (or from localhost), the site is
// kept for offline use once the page has loaded and shown its first
// picture (the worker fetches every file again); the single file, opened
// from a folder, needs no worker. Come
// back to from another page (the browser's back-forward cache), the site
// loads again where the learner had not begun its run, so that a new
// version on the server is seen; a run begun stays as it was.
// Runs WORK once the program has shown its first picture and waits (body's
// data-program leaves "loading"), after the next frame; where no picture
// comes (a course with problems, a failed download), once that is shown.
const afterFirstPicture = (() => {
  const waiting = [];
  let watcher = null;
  const run = () => waiting.splice(0).forEach((work) => work());
  return (work) => {
    waiting.push(work);
    if (watcher) return;
    watcher = new MutationObserver(() => {
      if (document.body.dataset.program === 'loading') return;
      watcher.disconnect();
      requestAnimationFrame(() => setTimeout(run, 0));
    });
    watcher.observe(document.body, {attributes: true, attributeFilter: ['data-program']});
  };
})();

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
    const register = () => navigator.serviceWorker.register('service_worker.js').catch(() => {});
    afterFirstPicture(() => {
      if (document.readyState === 'complete') register();
      else window.addEventListener('load', register);
    });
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
