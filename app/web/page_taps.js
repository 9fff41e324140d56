// Taps: what a tap on the picture is at each of the tutor's phases. Where
// the tutor waits for any key (the credits, a break's "Hit any key to
// return to system") or for Enter ("Tecle ENTER") it is Enter; where a line
// is read or on the score panel it only brings the keyboard up.
const taps = (() => {
  const ENTER_AT = new Set(['credits', 'enter', 'lastKey']);
  let phase = '';

  const start = () => document.addEventListener('quindora', (event) => {
    if (event.detail.type === 'phase') phase = event.detail.phase;
    else if (event.detail.type === 'ended') phase = '';
  });

  // The key the device sends for a tap on the canvas now, '' for none.
  const key = () => (ENTER_AT.has(phase) ? 'Enter' : '');

  return {start, key};
})();
