// Titles: the document's title for where the tutor is (its phase, the
// frame asked), and the page's lines for the moment: on the credits, the
// line that says to press a key (or tap), and the first time, where the
// site is served without HTTPS, the line for the teacher. The lines marked
// data-announce that are shown are said after the screen's text (guide).
const titles = (() => {
  const TITLES = {
    credits: 'Quindora',
    enter: 'Quindora',
    start: 'Quindora — escolha da pergunta',
    panel: 'Quindora — placar',
    lastKey: 'Quindora — interrompido'
  };
  let insecureShown = false;

  // Shows or hides a line: whether that changed anything.
  const show = (id, shown) => {
    const line = document.getElementById(id);
    if (line.hidden !== shown) return false;
    line.hidden = !shown;
    return true;
  };

  // The site served without HTTPS (and not from this machine): no offline
  // copy and no installing, which the teacher should know.
  const needsHttps = () => document.documentElement.dataset.edition === 'site' && !window.isSecureContext;

  const label = (text) => String(text).replace(/[-\s]+$/, '').trim();

  const entered = (phase) => {
    if (TITLES[phase]) document.title = TITLES[phase];
    const credits = phase === 'credits';
    let changed = show('press', credits);
    if (credits && !insecureShown && needsHttps()) {
      insecureShown = true;
      changed = show('insecure', true) || changed;
    } else if (!credits) {
      changed = show('insecure', false) || changed;
    }
    if (changed) layout.place();
  };

  const onTutorEvent = (event) => {
    const detail = event.detail;
    if (detail.type === 'phase') entered(detail.phase);
    else if (detail.type === 'asked') document.title = `Quindora — pergunta ${label(detail.label)}`;
  };

  const guide = () => Array.from(document.querySelectorAll('[data-announce]'))
    .filter((line) => !line.hidden).map((line) => line.innerText.trim()).join('\n');

  // The ended page's own title; the lines for a run go with it.
  const ended = () => {
    show('press', false);
    show('insecure', false);
    document.title = 'Quindora — fim';
  };

  const start = () => document.addEventListener('quindora', onTutorEvent);

  return {start, guide, ended};
})();
