// The browser's side of the web backend (backends/browser/web_device.h):
// it draws on the canvas, takes keys, text and taps, plays Web Audio and
// speaks in the live region, on the elements the page hands it and nothing
// else of the page. It listens on those elements alone, for one run (from
// quindora_web_start to quindora_web_close), and gives the program what
// they deliver. Given to emscripten's linker as a library, whose minifier
// takes ES2020 but optional chaining and `??`.
//
// What the page hands it before the program starts, as Module.quindoraDevice:
//   canvas    drawn on, at its size in device pixels; a tap on it may be a key
//   keys      the text box that keeps the focus: keys, text, compositions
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
    painted: false,

    newRun: function (page, context) {
      return {
        page: page, context: context, closed: false, image: null, width: 0, height: 0,
        events: [], wake: null, timer: null, listeners: [], observer: null,
        audio: null, restTimer: 0, voice: null, soundEnd: 0, toneSounds: false,
        // A word an input method is composing: the part of it already given
        // to the program, which is shown as typed.
        composing: false, composed: '',
        // The word an Enter ended while it was composed: some input methods
        // commit it once more after the box is emptied.
        submitted: null,
        tap: null,
        cursor: {top: -1, bottom: -1}
      };
    },

    push: function (run, kind, key, code, modifiers) {
      run.events.push({kind: kind, key: key, code: code, modifiers: modifiers});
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
    },

    // Audio may start only from the learner's own key, and only while the
    // browser counts it as one (else it says so on the console). It rests
    // between sounds: a running context costs the browser CPU all the while.
    startAudio: function (run) {
      if (run.audio !== null) return;
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      try {
        run.audio = AudioContextType ? new AudioContextType() : false;
      } catch (e) {
        run.audio = false;
      }
      if (!run.audio) return;
      // Some browsers start the context a moment later: it rests then too.
      run.audio.onstatechange = () => {
        if (run.audio && run.audio.state === 'running' && performance.now() >= run.soundEnd) {
          QuindoraDevice.restAudio(run, 0);
        }
      };
      QuindoraDevice.restAudio(run, 0);
    },

    // Suspends the audio `afterMs` from now, unless a sound comes first;
    // a context still starting is told too, or it would run on once started.
    restAudio: function (run, afterMs) {
      clearTimeout(run.restTimer);
      run.restTimer = setTimeout(() => {
        const audio = run.audio;
        if (audio && audio.state !== 'closed' && performance.now() >= run.soundEnd) audio.suspend().catch(() => {});
      }, afterMs);
    },

    stopVoice: function (run) {
      if (!run.voice) return;
      try {
        run.voice.stop();
      } catch (e) {
        // Stopped already.
      }
      run.voice = null;
    },

    // The browser's own shortcuts (reload, close, zoom, find, history,
    // developer tools) stay the browser's: any Ctrl or Meta combination
    // but Ctrl+C and Ctrl+Pause, F5 and F12.
    browserKey: function (event) {
      if (event.key === 'F5' || event.key === 'F12') return true;
      if (event.metaKey) return true;
      if (event.altKey && !event.ctrlKey && event.key !== 'Enter') return true;
      if (event.ctrlKey && !event.altKey) {
        const pause = event.code === 'Pause' || event.key === 'Pause' || event.key === 'Cancel';
        return !pause && event.key !== 'c' && event.key !== 'C';
      }
      return false;
    },

    onKeyDown: function (run, event) {
      const device = QuindoraDevice;
      if (device.browserKey(event)) return;
      device.startAudio(run);
      const composing = event.isComposing || run.composing;
      // An Enter while a word is composed ends the word and sends it, as
      // on a desktop; mobile keyboards that compose would swallow it.
      if (composing && event.key === 'Enter') {
        event.preventDefault();
        device.submitComposition(run);
        return;
      }
      if (composing || event.key === 'Dead' || event.key === 'Process' || event.key === 'Unidentified') return;
      // Printable characters, AltGr's among them, come as the text box's
      // text, so that dead keys and input methods compose them.
      const printable = Array.from(event.key).length === 1;
      if (printable && !(event.ctrlKey && !event.altKey)) return;
      event.preventDefault();
      const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                        (event.metaKey ? 8 : 0);
      device.push(run, device.EventKind.KeyDown, event.key, event.code, modifiers);
    },

    // Gives the program the box's text as the difference from what it was
    // given of it: a Backspace for each character taken back, then the new
    // ones. A composed word so shows as it grows, and a word an input
    // method replaces is replaced on the screen too.
    echo: function (run, text) {
      const device = QuindoraDevice;
      const given = Array.from(run.composed);
      const now = Array.from(text);
      let same = 0;
      while (same < given.length && same < now.length && given[same] === now[same]) same++;
      for (let i = same; i < given.length; i++) device.push(run, device.EventKind.KeyDown, 'Backspace', 'Backspace', 0);
      const added = now.slice(same).join('');
      if (added) device.push(run, device.EventKind.Text, added, '', 0);
      run.composed = text;
    },

    // The box's text, given and taken out of the box: typed text, a paste
    // (whole, however long), a composition's end.
    takeText: function (run) {
      const keys = run.page.keys;
      let text = keys.value;
      keys.value = '';
      if (run.submitted !== null) {
        const again = text === run.submitted;
        run.submitted = null;
        if (again) text = '';
      }
      QuindoraDevice.echo(run, text);
      run.composed = '';
    },

    submitComposition: function (run) {
      const device = QuindoraDevice;
      const keys = run.page.keys;
      const text = keys.value;
      device.echo(run, text);
      device.push(run, device.EventKind.KeyDown, 'Enter', 'Enter', 0);
      run.submitted = text;
      run.composing = false;
      run.composed = '';
      // Emptying the box ends the composition in the browser too.
      keys.value = '';
    },

    onInput: function (run, event) {
      const device = QuindoraDevice;
      const keys = run.page.keys;
      device.startAudio(run);
      if (event.isComposing || run.composing) {
        // A dead key's mark shown alone while it waits for its letter is
        // not typed yet: the composition's end gives the accented letter.
        device.echo(run, keys.value.replace(/[\u0060\u005e\u007e\u00a8\u00b4\u02c6\u02dc\u0300-\u036f]+$/, ''));
        return;
      }
      if (event.inputType === 'deleteContentBackward' || event.inputType === 'insertLineBreak' ||
          event.inputType === 'insertParagraph') {
        keys.value = '';
        run.composed = '';
        device.push(run, device.EventKind.Edit, event.inputType, '', 0);
        return;
      }
      device.takeText(run);
    },

    onCompositionStart: function (run) {
      run.composing = true;
      run.submitted = null;
      // What the box holds already was given: the composition adds to it.
      run.composed = run.page.keys.value;
    },

    onCompositionEnd: function (run) {
      run.composing = false;
      QuindoraDevice.takeText(run);
    },

    // Mobile browsers bring up their keyboard only for a focus given within
    // the learner's own tap, and not for a box that has the focus already.
    focusForKeyboard: function (run) {
      const keys = run.page.keys;
      if (document.activeElement === keys) keys.blur();
      keys.focus({preventScroll: true});
    },

    onPointerDown: function (run, event) {
      if (event.pointerType === 'mouse') {
        // A click keeps the keyboard's focus on the text box.
        event.preventDefault();
        run.page.keys.focus({preventScroll: true});
        return;
      }
      run.tap = event.isPrimary ? {id: event.pointerId, x: event.clientX, y: event.clientY} : null;
    },

    // A tap (a touch or a pen, not a drag) brings the keyboard up, and on
    // the canvas it is the key the page says a tap is now, if any.
    onPointerUp: function (run, event) {
      const device = QuindoraDevice;
      const tap = run.tap;
      run.tap = null;
      if (event.pointerType === 'mouse' || !tap || tap.id !== event.pointerId) return;
      if (Math.abs(event.clientX - tap.x) > 16 || Math.abs(event.clientY - tap.y) > 16) return;
      device.focusForKeyboard(run);
      device.startAudio(run);
      const key = event.target === run.page.canvas ? run.page.tapKey() : '';
      if (key) device.push(run, device.EventKind.KeyDown, key, key, 0);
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
      const device = QuindoraDevice;
      const canvas = run.page.canvas;
      run.observer = new ResizeObserver((entries) => {
        const entry = entries[entries.length - 1];
        let box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        // A box far from the CSS size times the pixel ratio is a browser's
        // emulated ratio it does not draw at.
        const ratio = window.devicePixelRatio || 1;
        if (box && Math.abs(box.inlineSize - canvas.getBoundingClientRect().width * ratio) > 2) box = null;
        if (box) {
          run.width = Math.max(1, box.inlineSize);
          run.height = Math.max(1, box.blockSize);
        } else {
          device.measure(run);
        }
        device.push(run, device.EventKind.Resize, '', '', 0);
      });
      try {
        run.observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        run.observer.observe(canvas);
      }
    }
  },

  quindora_web_start__deps: ['$QuindoraDevice', 'quindora_web_close'],
  quindora_web_start: function () {
    const device = QuindoraDevice;
    // A run left open would double every listener.
    if (device.run) _quindora_web_close();
    const page = Module['quindoraDevice'];
    const context = page && page.canvas && page.canvas.getContext('2d', {alpha: false});
    if (!context || !page.keys || !page.reader || !page.area) return 0;
    const run = device.run = device.newRun(page, context);
    device.measure(run);
    const on = (target, type, handler) => device.listen(run, target, type, (event) => handler(run, event));
    on(page.keys, 'keydown', device.onKeyDown);
    on(page.keys, 'input', device.onInput);
    on(page.keys, 'compositionstart', device.onCompositionStart);
    on(page.keys, 'compositionend', device.onCompositionEnd);
    on(page.area, 'pointerdown', device.onPointerDown);
    on(page.area, 'pointerup', device.onPointerUp);
    on(page.area, 'pointercancel', () => { run.tap = null; });
    // The mouse events a touch brings after it would take the focus away.
    on(page.area, 'mousedown', (_, event) => event.preventDefault());
    device.observeSize(run);
    page.keys.focus({preventScroll: true});
    return 1;
  },

  quindora_web_canvas_size__deps: ['$QuindoraDevice'],
  quindora_web_canvas_size: function (widthPtr, heightPtr) {
    const run = QuindoraDevice.run;
    const canvas = run.page.canvas;
    if (canvas.width !== run.width) canvas.width = run.width;
    if (canvas.height !== run.height) canvas.height = run.height;
    HEAP32[widthPtr >> 2] = run.width;
    HEAP32[heightPtr >> 2] = run.height;
  },

  quindora_web_paint__deps: ['$QuindoraDevice'],
  quindora_web_paint: function (pixels, width, height, x, y, w, h) {
    const device = QuindoraDevice;
    const run = device.run;
    let image = run.image;
    // A view of the program's memory, made again when the memory grows or
    // the canvas's size changes.
    if (!image || image.width !== width || image.height !== height || image.data.buffer !== HEAPU8.buffer ||
        image.data.byteOffset !== pixels) {
      image = run.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    }
    run.context.putImageData(image, 0, 0, x, y, w, h);
    if (!device.painted) {
      device.painted = true;
      performance.mark('quindora-first-paint');
    }
  },

  quindora_web_next_key_size__deps: ['$QuindoraDevice'],
  quindora_web_next_key_size: function () {
    const event = QuindoraDevice.run.events[0];
    return event ? lengthBytesUTF8(event.key) + 1 : 0;
  },

  quindora_web_next_event__deps: ['$QuindoraDevice'],
  quindora_web_next_event: function (keyPtr, keySize, codePtr, codeSize, modifiersPtr) {
    const event = QuindoraDevice.run.events.shift();
    if (!event) return QuindoraDevice.EventKind.None;
    stringToUTF8(event.key, keyPtr, keySize);
    stringToUTF8(event.code, codePtr, codeSize);
    HEAP32[modifiersPtr >> 2] = event.modifiers;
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

  quindora_web_sound__deps: ['$QuindoraDevice'],
  quindora_web_sound: function (hz, seconds, level, rampSeconds, bell) {
    const device = QuindoraDevice;
    const run = device.run;
    device.stopVoice(run);
    run.soundEnd = performance.now() + seconds * 1000;
    run.toneSounds = !bell;
    const audio = run.audio;
    if (!audio || audio.state === 'closed' || !(hz >= 20 && hz <= 20000) || !(seconds > 0)) return;
    // A resting context plays what is scheduled from where it stopped.
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    device.restAudio(run, seconds * 1000 + 250);
    const start = audio.currentTime;
    const end = start + seconds;
    const ramp = Math.min(rampSeconds, seconds / 2);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + ramp);
    gain.gain.setValueAtTime(level, end - ramp);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(end);
    run.voice = oscillator;
  },

  quindora_web_sounding__deps: ['$QuindoraDevice'],
  quindora_web_sounding: function (toneOnly) {
    const run = QuindoraDevice.run;
    if (performance.now() >= run.soundEnd) return 0;
    return !toneOnly || run.toneSounds ? 1 : 0;
  },

  quindora_web_stop_sound__deps: ['$QuindoraDevice'],
  quindora_web_stop_sound: function () {
    const run = QuindoraDevice.run;
    run.soundEnd = 0;
    QuindoraDevice.stopVoice(run);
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
  quindora_web_close__deps: ['$QuindoraDevice'],
  quindora_web_close: function () {
    const device = QuindoraDevice;
    const run = device.run;
    if (!run || run.closed) return;
    run.closed = true;
    clearTimeout(run.timer);
    clearTimeout(run.restTimer);
    run.wake = null;
    run.listeners.forEach((entry) => entry[0].removeEventListener(entry[1], entry[2]));
    run.observer.disconnect();
    device.stopVoice(run);
    if (run.audio) run.audio.close().catch(() => {});
    run.audio = false;
    run.page.keys.blur();
  }
};

mergeInto(LibraryManager.library, QuindoraDeviceLibrary);
