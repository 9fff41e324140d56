// Titles: the document's title for where the tutor is (its phase, the
// frame asked), and the page's lines for the moment: on the credits, the
// line that says to press a key (or tap) and how to come back after Tab.
// The lines marked data-announce that are shown are said after the
// screen's text (guide). While something covers the course (the guide),
// its title stands, and the course's comes back when it goes.
const titles = (() => {
  const TITLES = {
    credits: 'Quindora',
    enter: 'Quindora',
    start: 'Quindora — escolha da pergunta',
    panel: 'Quindora — painel de resultados',
    lastKey: 'Quindora — interrompido'
  };
  let course = document.title;
  let cover = '';

  const title = (text) => {
    course = text;
    if (!cover) document.title = text;
  };

  // A title over the course's, or '' to give the course its own back.
  const covered = (text) => {
    cover = text;
    document.title = text || course;
  };

  // Shows or hides a line: whether that changed anything.
  const show = (id, shown) => {
    const line = document.getElementById(id);
    if (line.hidden !== shown) return false;
    line.hidden = !shown;
    return true;
  };

  const label = (text) => String(text).replace(/[-\s]+$/, '').trim();

  // The loading line goes with the credits, before their first picture,
  // which is then drawn in the page's layout for them.
  const entered = (phase) => {
    if (TITLES[phase]) title(TITLES[phase]);
    const pressShown = show('press', phase === 'credits');
    const loadingGone = phase === 'credits' && show('loading', false);
    if (pressShown || loadingGone) layout.place();
  };

  const onTutorEvent = (event) => {
    const detail = event.detail;
    if (detail.type === 'phase') entered(detail.phase);
    else if (detail.type === 'asked') title(`Quindora — pergunta ${label(detail.label)}`);
  };

  const guide = () => Array.from(document.querySelectorAll('[data-announce]'))
    .filter((line) => !line.hidden).map((line) => line.innerText.trim()).join('\n');

  // The ended page's own title; the lines for a run go with it.
  const ended = () => {
    show('press', false);
    title('Quindora — fim');
  };

  const start = () => document.addEventListener('quindora', onTutorEvent);

  return {start, guide, ended, covered};
})();
