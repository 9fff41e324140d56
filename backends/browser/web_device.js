// The browser's side of the web backend (web_device.h): the run on the
// elements the page hands it, and nothing else of the page. This file holds
// the run (from quindora_web_start to quindora_web_close), the input events
// waiting for the program and the program's waits, the canvas, the live
// region and full screen; web_canvas.js draws, web_input.js takes keys,
// text and taps, and web_audio.js sounds. Each is a library for emscripten's linker, whose
// minifier takes ES2020 but optional chaining and `??`.
//
// What the page hands it before the program starts, as Module.quindoraDevice:
//   canvas    drawn on, at its size in device pixels; a tap on it may be a key
//   keys      the text box that has the focus (Tab leaves it): keys, text,
//             compositions; it holds the line being edited (web_input.js)
//   reader    the live region the screen's new text is said in
//   area      the element whose clicks and taps keep the focus in the box,
//             and which full screen shows
//   tapKey()  the key a tap on the canvas is now (a name that is also its
//             code, such as 'Enter'), or '' where a tap only focuses
//   guide()   the page's own words for now, said after the screen's text, or ''
// What the page hears from it, as events that bubble up from the canvas:
//   quindorawait, detail {input}: the program waits, for the learner alone
//     (input true) or for time (a pause), so that slow work waits for the one;
//   quindoracursor, detail {top, bottom}: the cursor's row as fractions of
//     the picture's height, each time it moves to another row.

const QuindoraDeviceLibrary = {
  $QuindoraDevice: {
    // The kinds of input event, numbered as WebEventKind in web_device.h.
    EventKind: {None: 0, KeyDown: 1, Text: 2, Resize: 3, Edit: 4},
    // The run's state, made anew by each start; after its close the calls
    // the program may still make (a last paint) find it there, inert.
    run: null,

    newRun: function (page, context) {
      return {
        page: page, context: context, closed: false, image: null, width: 0, height: 0, observer: null,
        events: [], wake: null, timer: null, listeners: [],
        audio: null, restTimer: 0, voice: null, soundEnd: 0, toneSounds: false,
        // The line the program edits, as it told it: its text and the
        // selection the box shows of its cursor.
        line: {text: '', start: 0, end: 0},
        // While a word is composed, or the box's text is given: what the
        // program has of the line before its cursor (the word's part given
        // so far among it) and after it (web_input.js echo).
        composing: false, given: null,
        // The word an Enter ended while it was composed: some input methods
        // commit it once more after the box is emptied.
        submitted: null,
        tap: null,
        // When the DOM event being handled was made (performance.now()'s
        // clock), and the last keydown's while its key is down.
        madeAt: NaN, keyDownAt: NaN,
        cursor: {top: -1, bottom: -1}
      };
    },

    // An input event, stamped with when the learner made it (run.madeAt,
    // set by the input's listeners; unset elsewhere).
    push: function (run, kind, key, code, modifiers) {
      run.events.push({kind: kind, key: key, code: code, modifiers: modifiers, madeAt: run.madeAt});
      const wake = run.wake;
      if (wake) {
        run.wake = null;
        wake();
      }
    },

    listen: function (run, target, type, handler) {
      target.addEventListener(type, handler);
      run.listeners.push([target, type, handler]);
    },

    tell: function (run, type, detail) {
      run.page.canvas.dispatchEvent(new CustomEvent(type, {bubbles: true, detail: detail}));
    }
  },

  quindora_web_start__deps: ['$QuindoraDevice', '$QuindoraCanvas', '$QuindoraInput', 'quindora_web_close'],
  quindora_web_start: function () {
    const device = QuindoraDevice;
    // A run left open would double every listener.
    if (device.run) _quindora_web_close();
    const page = Module['quindoraDevice'];
    const context = page && page.canvas && page.canvas.getContext('2d', {alpha: false});
    if (!context || !page.keys || !page.reader || !page.area) return 0;
    const run = device.run = device.newRun(page, context);
    QuindoraCanvas.follow(run);
    QuindoraInput.listen(run);
    // A line a run before left behind is not this run's.
    page.keys.value = '';
    page.keys.focus({preventScroll: true});
    return 1;
  },

  quindora_web_next_key_size__deps: ['$QuindoraDevice'],
  quindora_web_next_key_size: function () {
    const event = QuindoraDevice.run.events[0];
    return event ? lengthBytesUTF8(event.key) + 1 : 0;
  },

  quindora_web_next_event__deps: ['$QuindoraDevice'],
  quindora_web_next_event: function (keyPtr, keySize, codePtr, codeSize, modifiersPtr, madeAtPtr) {
    const event = QuindoraDevice.run.events.shift();
    if (!event) return QuindoraDevice.EventKind.None;
    stringToUTF8(event.key, keyPtr, keySize);
    stringToUTF8(event.code, codePtr, codeSize);
    HEAP32[modifiersPtr >> 2] = event.modifiers;
    HEAPF64[madeAtPtr >> 3] = event.madeAt;
    return event.kind;
  },

  // quindora_web_resume is the backend's, exported (EMSCRIPTEN_KEEPALIVE).
  quindora_web_idle__deps: ['$QuindoraDevice'],
  quindora_web_idle: function (milliseconds, context) {
    const run = QuindoraDevice.run;
    if (run.closed) return;
    clearTimeout(run.timer);
    run.timer = null;
    const resume = () => {
      clearTimeout(run.timer);
      run.timer = null;
      run.wake = null;
      _quindora_web_resume(context);
    };
    // The next input event resumes the program from its own handler, at
    // once; the timer, the end of a wait on the clock.
    run.wake = resume;
    if (milliseconds >= 0) run.timer = setTimeout(resume, milliseconds);
    QuindoraDevice.tell(run, 'quindorawait', {input: milliseconds < 0});
  },

  // The screen's new text, and after it the page's own words for now (the
  // credits' "press a key or tap").
  quindora_web_announce__deps: ['$QuindoraDevice'],
  quindora_web_announce: function (text) {
    const page = QuindoraDevice.run.page;
    const guide = page.guide();
    page.reader.textContent = UTF8ToString(text) + (guide ? '\n' + guide : '');
  },

  quindora_web_cursor__deps: ['$QuindoraDevice'],
  quindora_web_cursor: function (top, bottom, height) {
    const run = QuindoraDevice.run;
    const cursor = run.cursor;
    if (cursor.top === top / height && cursor.bottom === bottom / height) return;
    cursor.top = top / height;
    cursor.bottom = bottom / height;
    QuindoraDevice.tell(run, 'quindoracursor', {top: cursor.top, bottom: cursor.bottom});
  },

  quindora_web_toggle_fullscreen__deps: ['$QuindoraDevice'],
  quindora_web_toggle_fullscreen: function () {
    const area = QuindoraDevice.run.page.area;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (area.requestFullscreen) {
      area.requestFullscreen().catch(() => {});
    }
  },

  // The run is over: nothing of it stays (listeners, timers, sound, audio),
  // and the canvas keeps its last screen. Once more does nothing.
  quindora_web_close__deps: ['$QuindoraDevice', '$QuindoraAudio'],
  quindora_web_close: function () {
    const device = QuindoraDevice;
    const run = device.run;
    if (!run || run.closed) return;
    run.closed = true;
    clearTimeout(run.timer);
    run.wake = null;
    run.listeners.forEach((entry) => entry[0].removeEventListener(entry[1], entry[2]));
    run.observer.disconnect();
    QuindoraAudio.close(run);
    run.page.keys.blur();
  }
};

mergeInto(LibraryManager.library, QuindoraDeviceLibrary);
