// Taps and clicks on the page's area, for the device's input (web_input.js):
// clicks and taps bring the focus back to the text box (Tab takes it out,
// as the browser's), a tap brings a phone's keyboard up, and a tap on the
// canvas is the key the page says a tap is now. A library for emscripten's
// linker, as web_device.js is.

const QuindoraTapsLibrary = {
  $QuindoraTaps__deps: ['$QuindoraAudio'],
  $QuindoraTaps: {
    // The run's listeners on the page's area, through the input's `on`,
    // which stamps each event's input with its time.
    listen: function (run, on) {
      const taps = QuindoraTaps;
      on(run.page.area, 'pointerdown', taps.onPointerDown);
      on(run.page.area, 'pointerup', taps.onPointerUp);
      on(run.page.area, 'pointercancel', () => { run.tap = null; });
      // The mouse events a touch brings after it would take the focus away.
      on(run.page.area, 'mousedown', (_, event) => event.preventDefault());
    },

    onPointerDown: function (run, event) {
      if (event.pointerType === 'mouse') {
        // A click keeps the keyboard's focus on the text box, or brings it
        // back there (after Tab). In another page's frame the click's own
        // focusing of the frame is prevented with the rest, so the frame's
        // window takes the focus first.
        event.preventDefault();
        if (!document.hasFocus()) window.focus();
        run.page.keys.focus({preventScroll: true});
        return;
      }
      run.tap = event.isPrimary ? {id: event.pointerId, x: event.clientX, y: event.clientY} : null;
    },

    // A tap (a touch or a pen, not a drag) brings the keyboard up: mobile
    // browsers do so only for a focus given within the learner's own tap,
    // and not for a box that has the focus already. On the canvas it is
    // also the key the page says a tap is now, if any.
    onPointerUp: function (run, event) {
      const tap = run.tap;
      run.tap = null;
      if (event.pointerType === 'mouse' || !tap || tap.id !== event.pointerId) return;
      if (Math.abs(event.clientX - tap.x) > 16 || Math.abs(event.clientY - tap.y) > 16) return;
      const keys = run.page.keys;
      if (document.activeElement === keys) keys.blur();
      keys.focus({preventScroll: true});
      QuindoraAudio.start(run);
      const key = event.target === run.page.canvas ? run.page.tapKey() : '';
      if (key) QuindoraInput.key(run, key, key, 0);
    }
  }
};

mergeInto(LibraryManager.library, QuindoraTapsLibrary);
