// Layout: the page in the visual viewport. Upright, the picture at the
// full width from the top; across, the largest 4:3 picture. A phone's
// keyboard takes the bottom of the viewport (or of the page, where the
// browser resizes the page for it): the page keeps its height and moves up
// just enough for the cursor's row (the device's quindoracursor events).
// Inside another page's frame (a learning platform's player), the page
// keeps to the part of the frame the learner can see, so that the picture
// and its lines are never below the fold: an IntersectionObserver reports
// that part against the top-level viewport. body's class `touch` on a
// touch screen, `portrait` upright; data-layout once it is laid out.
const layout = (() => {
  let cursor = {top: -1, bottom: -1};
  let full = {width: 0, height: 0};
  // The frame's part in view, in its own pixels; null when all of it is,
  // or outside a frame.
  let seen = null;

  const touchDevice = () => navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

  // The picture's place in the canvas, in CSS pixels: its largest centred
  // 4:3 rectangle, as the program scales into it.
  const pictureBox = (canvas) => {
    const w = canvas.clientWidth;
    const h = canvas.clientHeight;
    const height = Math.min(h, w * 3 / 4);
    return {top: canvas.offsetTop + (h - height) / 2, height};
  };

  // How far the page moves up for the cursor's row, and a little of what
  // is below it, to show above VISIBLE.
  const shiftFor = (visible) => {
    const canvas = document.getElementById('screen');
    if (visible >= full.height - 1 || cursor.top < 0) return 0;
    const picture = pictureBox(canvas);
    const bottom = picture.top + picture.height;
    if (bottom <= visible) return 0;
    const rowHeight = (cursor.bottom - cursor.top) * picture.height;
    const cursorBottom = picture.top + cursor.bottom * picture.height + rowHeight / 2;
    return Math.max(0, Math.min(cursorBottom - visible, bottom - visible));
  };

  const place = () => {
    const body = document.body;
    const viewport = window.visualViewport;
    // A pinch zoom is the learner's own.
    if (Math.abs(viewport.scale - 1) > 0.01) return;
    const width = document.documentElement.clientWidth || window.innerWidth;
    const height = window.innerHeight;
    const touch = touchDevice();
    body.classList.toggle('touch', touch);
    // On a touch device a page that only got shorter has a keyboard over it.
    if (!touch || width !== full.width || height > full.height) full = {width, height};
    const room = seen ? Math.min(seen.height, full.height) : full.height;
    body.classList.toggle('portrait', width < room);
    body.style.height = `${room}px`;
    const shift = seen ? 0 : shiftFor(Math.min(viewport.height, height));
    body.style.top = `${(seen ? seen.top : 0) + viewport.offsetTop - shift}px`;
    body.dataset.shift = String(Math.round(shift));
    body.dataset.layout = seen ? 'framed' : 'whole';
  };

  const watchFrame = () => {
    if (window.top === window || !window.IntersectionObserver) return;
    const steps = Array.from({length: 101}, (_, i) => i / 100);
    new IntersectionObserver((entries) => {
      const part = entries[entries.length - 1].intersectionRect;
      const whole = part.height <= 0 || (part.top <= 0.5 && part.bottom >= window.innerHeight - 0.5);
      seen = whole ? null : {top: Math.max(0, part.top), height: part.height};
      place();
    }, {threshold: steps}).observe(document.documentElement);
  };

  const start = () => {
    document.addEventListener('quindoracursor', (event) => {
      cursor = event.detail;
      place();
    });
    window.addEventListener('resize', place);
    window.visualViewport.addEventListener('resize', place);
    window.visualViewport.addEventListener('scroll', place);
    watchFrame();
    place();
  };

  return {start, place};
})();
