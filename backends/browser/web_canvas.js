// The device's canvas (web_device.js): its size in device pixels, followed
// for the run, and the program's pixels shown on it. A library for
// emscripten's linker, as web_device.js is.

const QuindoraCanvasLibrary = {
  $QuindoraCanvas__deps: ['$QuindoraDevice'],
  $QuindoraCanvas: {
    // The page's first paint is marked, for the benchmark.
    painted: false,

    // The canvas's size from the start of the run on, each change an input
    // event.
    follow: function (run) {
      QuindoraCanvas.measure(run);
      QuindoraCanvas.observeSize(run);
    },

    measure: function (run) {
      const ratio = window.devicePixelRatio || 1;
      // The box's fractional size: clientWidth rounds to whole CSS pixels.
      const box = run.page.canvas.getBoundingClientRect();
      run.width = Math.max(1, Math.round(box.width * ratio));
      run.height = Math.max(1, Math.round(box.height * ratio));
    },

    // The exact device pixels where the browser tells them; else the CSS
    // size times the pixel ratio. The observer also tells the first size.
    observeSize: function (run) {
      const canvas = run.page.canvas;
      run.observer = new ResizeObserver((entries) => {
        const entry = entries[entries.length - 1];
        const was = {width: run.width, height: run.height};
        let box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        // A box far from the CSS size times the pixel ratio is a browser's
        // emulated ratio it does not draw at.
        const ratio = window.devicePixelRatio || 1;
        if (box && Math.abs(box.inlineSize - canvas.getBoundingClientRect().width * ratio) > 2) box = null;
        if (box) {
          run.width = Math.max(1, box.inlineSize);
          run.height = Math.max(1, box.blockSize);
        } else {
          QuindoraCanvas.measure(run);
        }
        // The size the program has (the first the observer tells, most
        // often) wakes nothing.
        if (run.width === was.width && run.height === was.height) return;
        QuindoraDevice.push(run, QuindoraDevice.EventKind.Resize, '', '', 0);
      });
      try {
        run.observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        run.observer.observe(canvas);
      }
    }
  },

  quindora_web_canvas_size__deps: ['$QuindoraDevice'],
  quindora_web_canvas_size: function (widthPtr, heightPtr) {
    const run = QuindoraDevice.run;
    const canvas = run.page.canvas;
    // The page lays itself out for the run's first screen (its lines) after
    // the start: the first picture is drawn at the size it is shown at, not
    // once more when the observer tells it.
    if (!run.image) QuindoraCanvas.measure(run);
    if (canvas.width !== run.width) canvas.width = run.width;
    if (canvas.height !== run.height) canvas.height = run.height;
    HEAP32[widthPtr >> 2] = run.width;
    HEAP32[heightPtr >> 2] = run.height;
  },

  quindora_web_paint__deps: ['$QuindoraDevice', '$QuindoraCanvas'],
  quindora_web_paint: function (pixels, width, height, x, y, w, h) {
    const run = QuindoraDevice.run;
    let image = run.image;
    // A view of the program's memory, made again when the memory grows or
    // the canvas's size changes.
    if (!image || image.width !== width || image.height !== height || image.data.buffer !== HEAPU8.buffer ||
        image.data.byteOffset !== pixels) {
      image = run.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    }
    run.context.putImageData(image, 0, 0, x, y, w, h);
    if (!QuindoraCanvas.painted) {
      QuindoraCanvas.painted = true;
      performance.mark('quindora-first-paint');
    }
  }
};

mergeInto(LibraryManager.library, QuindoraCanvasLibrary);
