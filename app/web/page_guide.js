// The guide over the course: the single file's #guia section, shown while
// the address ends in #guia (a link, or a bookmark of it). While it shows
// it has the keys and the focus: the course under it is inert (no key,
// click or tap reaches it, the reply box gives up the focus), the title
// says the guide is open, and the guide takes the focus, so that the
// keys that scroll a page scroll it. Closing it gives the course back as
// it was: its title, and the focus to the reply box or the ended page.
const guide = (() => {
  const TITLE = 'Quindora — guia do professor';
  let made = [];   // the elements this made inert

  const section = () => document.getElementById('guia');

  const open = () => {
    const shown = section();
    made = Array.from(document.body.children).filter((e) => e !== shown && e.tagName !== 'SCRIPT' && !e.inert);
    made.forEach((e) => { e.inert = true; });
    titles.covered(TITLE);
    // From its top, as a page opens.
    shown.scrollTop = 0;
    shown.focus({preventScroll: true});
  };

  const close = () => {
    made.forEach((e) => { e.inert = false; });
    made = [];
    titles.covered('');
    const program = document.body.dataset.program;
    if (program === 'ended') document.getElementById('ended').focus({preventScroll: true});
    else if (program === 'running') document.getElementById('keys').focus({preventScroll: true});
  };

  const follow = () => {
    const wanted = location.hash === '#guia';
    if (wanted && made.length === 0) open();
    else if (!wanted && made.length > 0) close();
  };

  const start = () => {
    const shown = section();
    if (!shown) return;
    // The course's listeners on the whole page (clicks that keep the focus
    // in the reply box) never hear what happens in the guide.
    for (const type of ['pointerdown', 'pointerup', 'mousedown', 'click']) {
      shown.addEventListener(type, (event) => event.stopPropagation());
    }
    window.addEventListener('hashchange', follow);
    follow();
  };

  return {start};
})();
