// The SCORM client's start: where a window above has the platform's API,
// the client, its lines, and the page's events that drive it.

// The tutor's events (page_observer.cpp), named here only.
function onTutorEvents(listener) {
  document.addEventListener('quindora', (event) => listener(event.detail || {}));
}

// Once the screen is painted: a frame's callback, then a task (or, where
// no frame comes, a while later).
function afterPaint(work) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    work();
  };
  if (typeof requestAnimationFrame === 'function' && !document.hidden) {
    requestAnimationFrame(() => setTimeout(once, 0));
  }
  setTimeout(once, 250);
}

function startScormClient() {
  const api = findScormApi();
  if (!api) return;
  document.body.dataset.platform = 'scorm';
  const lines = platformLines(document.getElementById('platform-line'), document.getElementById('unrecorded'));
  const client = scormClient(api, lines);
  onTutorEvents((detail) => {
    if (detail.type === 'asked') {
      client.asked(detail.label);
    } else if (detail.type === 'judged') {
      client.judged(detail);
    } else if (detail.type === 'phase' && detail.phase === 'start') {
      lines.say(client.resumeLine());
    } else if (detail.type === 'run') {
      lines.say('');
    } else if (detail.type === 'ended') {
      lines.say('');
      afterPaint(client.finish);
    }
  });
  window.addEventListener('beforeunload', client.leaving);
  // Hidden for good: the tab closed, or the platform's page left.
  window.addEventListener('pagehide', (event) => {
    if (event.persisted) client.leaving();
    else client.finish();
  });
  client.start();
}

// At once where the page's elements are there (the site's script and
// the single file's, at the body's end): before the program first waits
// for keys, so that no call falls while it does.
if (document.getElementById('unrecorded') || document.readyState !== 'loading') {
  startScormClient();
} else {
  document.addEventListener('DOMContentLoaded', startScormClient);
}
