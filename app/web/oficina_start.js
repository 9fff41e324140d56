// Starts the workshop: the kept text (or the model) in the text box, and
// from then on, after each change, once the keys pause, the text kept and
// checked: a key only counts the lines; the check runs after it.
const startWorkshop = () => {
  // Well under the tenth of a second in which the problems are to be up to date.
  const PAUSE_MS = 40;
  let timer = 0;

  const refresh = () => {
    timer = 0;
    store.save(editor.text.value);
    checker.whenReady(() => {
      const answer = checker.check(editor.text.value);
      problems.show(answer);
      tryPane.checked(JSON.parse(answer));
    });
  };
  const changed = () => {
    editor.number();
    clearTimeout(timer);
    timer = setTimeout(refresh, PAUSE_MS);
  };

  const kept = store.load();
  editor.set(kept === null ? files.MODEL : kept);
  editor.text.addEventListener('input', changed);
  files.start(changed);
  tryPane.listen();
  takeAway.start();
  // A tab closed before the pause is over keeps its last keys too.
  window.addEventListener('pagehide', () => {
    if (timer) refresh();
  });
  refresh();

  const site = document.documentElement.dataset.edition === 'site';
  if (site && !window.isSecureContext) document.getElementById('insecure').hidden = false;
  if (site && 'serviceWorker' in navigator && window.isSecureContext) {
    // The learner's visits store the course; the workshop's own files are
    // stored once it is opened: the worker is asked to.
    window.addEventListener('load', () => navigator.serviceWorker.register('service_worker.js')
      .then(() => navigator.serviceWorker.ready)
      .then((registration) => registration.active.postMessage('workshop'))
      .catch(() => {}));
  }
};

startWorkshop();
