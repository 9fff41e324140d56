// The browser's side of the web backend (backends/browser/web_device.h): the
// canvas, the keyboard, taps, Web Audio, the live region and the page's end.
// Given to emscripten's linker as a library; the page (app/web/index.html)
// holds the elements it works on, and page.js lays them out. What the page
// hears from the device, besides the tutor's own `quindora` events:
//   document's `quindora-cursor`, detail {top, bottom}: the cursor's row as
//     fractions of the picture's height, each time it moves to another row;
//   document's `quindora-ended`: the program has ended, its last screen shown.

var QuindoraDeviceLibrary = {
  $QuindoraDevice: {
    // The kinds of input event, numbered as WebEventKind in web_device.h.
    EventKind: {None: 0, KeyDown: 1, Text: 2, Resize: 3, Edit: 4},
    events: [],
    wake: null,
    timer: null,
    canvas: null,
    context: null,
    image: null,
    keys: null,
    width: 0,
    height: 0,
    audio: null,
    restTimer: 0,
    voice: null,
    soundEnd: 0,
    toneSounds: false,
    firstPaint: true,
    listeners: [],
    // Where the tutor waits (its observer's phase events): a tap is the key
    // it waits for where any key will do, and Enter at "Tecle ENTER".
    phase: '',
    // A word an input method is composing: the part of it already given to
    // the program, which is shown as typed.
    composing: false,
    composed: '',
    // The word an Enter ended while it was composed: some input methods
    // commit it once more after the box is emptied.
    submitted: null,
    tap: null,
    cursor: {top: -1, bottom: -1},

    push: function (event) {
      QuindoraDevice.events.push(event);
      var wake = QuindoraDevice.wake;
      if (wake) {
        QuindoraDevice.wake = null;
        wake();
      }
    },

    listen: function (target, type, handler) {
      target.addEventListener(type, handler);
      QuindoraDevice.listeners.push([target, type, handler]);
    },

    // Audio may start only from the learner's own key, and only while the
    // browser counts it as one (else it says so on the console). It rests
    // between sounds: a running context costs the browser CPU all the while.
    startAudio: function () {
      var device = QuindoraDevice;
      if (device.audio !== null) return;
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      try {
        device.audio = AudioContextType ? new AudioContextType() : false;
      } catch (e) {
        device.audio = false;
      }
      if (!device.audio) return;
      // Some browsers start the context a moment later: it rests then too.
      device.audio.onstatechange = function () {
        if (device.audio && device.audio.state === 'running' && performance.now() >= device.soundEnd) device.restAudio(0);
      };
      device.restAudio(0);
    },

    // Suspends the audio `afterMs` from now, unless a sound comes first;
    // a context still starting is told too, or it would run on once started.
    restAudio: function (afterMs) {
      var device = QuindoraDevice;
      clearTimeout(device.restTimer);
      device.restTimer = setTimeout(function () {
        var audio = device.audio;
        if (audio && audio.state !== 'closed' && performance.now() >= device.soundEnd) audio.suspend().catch(function () {});
      }, afterMs);
    },

    // The browser's own shortcuts (reload, close, zoom, find, history,
    // developer tools) stay the browser's: any Ctrl or Meta combination
    // but Ctrl+C and Ctrl+Pause, F5 and F12.
    browserKey: function (event) {
      if (event.key === 'F5' || event.key === 'F12') return true;
      if (event.metaKey) return true;
      if (event.altKey && !event.ctrlKey && event.key !== 'Enter') return true;
      if (event.ctrlKey && !event.altKey) {
        var pause = event.code === 'Pause' || event.key === 'Pause' || event.key === 'Cancel';
        return !pause && event.key !== 'c' && event.key !== 'C';
      }
      return false;
    },

    onKeyDown: function (event) {
      var device = QuindoraDevice;
      if (device.browserKey(event)) return;
      device.startAudio();
      var composing = event.isComposing || device.composing;
      // An Enter while a word is composed ends the word and sends it, as
      // on a desktop; mobile keyboards that compose would swallow it.
      if (composing && event.key === 'Enter') {
        event.preventDefault();
        device.submitComposition();
        return;
      }
      if (composing || event.key === 'Dead' || event.key === 'Process' || event.key === 'Unidentified') return;
      // Printable characters, AltGr's among them, come as the text box's
      // text, so that dead keys and input methods compose them.
      var printable = Array.from(event.key).length === 1;
      if (printable && !(event.ctrlKey && !event.altKey)) return;
      event.preventDefault();
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
      device.push({kind: device.EventKind.KeyDown, key: event.key, code: event.code, modifiers: modifiers});
    },

    // Gives the program the box's text as the difference from what it was
    // given of it: a Backspace for each character taken back, then the new
    // ones. A composed word so shows as it grows, and a word an input
    // method replaces is replaced on the screen too.
    echo: function (text) {
      var device = QuindoraDevice;
      var given = Array.from(device.composed);
      var now = Array.from(text);
      var same = 0;
      while (same < given.length && same < now.length && given[same] === now[same]) same++;
      for (var i = same; i < given.length; i++) {
        device.push({kind: device.EventKind.KeyDown, key: 'Backspace', code: 'Backspace', modifiers: 0});
      }
      var added = now.slice(same).join('');
      if (added) device.push({kind: device.EventKind.Text, key: added, code: '', modifiers: 0});
      device.composed = text;
    },

    // The box's text, given and taken out of the box: typed text, a paste
    // (whole, however long), a composition's end.
    takeText: function () {
      var device = QuindoraDevice;
      var text = device.keys.value;
      device.keys.value = '';
      if (device.submitted !== null) {
        var again = text === device.submitted;
        device.submitted = null;
        if (again) text = '';
      }
      device.echo(text);
      device.composed = '';
    },

    submitComposition: function () {
      var device = QuindoraDevice;
      var text = device.keys.value;
      device.echo(text);
      device.push({kind: device.EventKind.KeyDown, key: 'Enter', code: 'Enter', modifiers: 0});
      device.submitted = text;
      device.composing = false;
      device.composed = '';
      // Emptying the box ends the composition in the browser too.
      device.keys.value = '';
    },

    onInput: function (event) {
      var device = QuindoraDevice;
      device.startAudio();
      if (event.isComposing || device.composing) {
        // A dead key's mark shown alone while it waits for its letter is
        // not typed yet: the composition's end gives the accented letter.
        device.echo(device.keys.value.replace(/[\u0060\u005e\u007e\u00a8\u00b4\u02c6\u02dc\u0300-\u036f]+$/, ''));
        return;
      }
      if (event.inputType === 'deleteContentBackward' || event.inputType === 'insertLineBreak' ||
          event.inputType === 'insertParagraph') {
        device.keys.value = '';
        device.composed = '';
        device.push({kind: device.EventKind.Edit, key: event.inputType, code: '', modifiers: 0});
        return;
      }
      device.takeText();
    },

    onCompositionStart: function () {
      var device = QuindoraDevice;
      device.composing = true;
      device.submitted = null;
      // What the box holds already was given: the composition adds to it.
      device.composed = device.keys.value;
    },

    onCompositionEnd: function () {
      var device = QuindoraDevice;
      device.composing = false;
      device.takeText();
    },

    // Mobile browsers bring up their keyboard only for a focus given within
    // the learner's own tap, and not for a box that has the focus already.
    focusForKeyboard: function () {
      var keys = QuindoraDevice.keys;
      if (document.activeElement === keys) keys.blur();
      keys.focus({preventScroll: true});
    },

    onPointerDown: function (event) {
      var device = QuindoraDevice;
      if (event.pointerType === 'mouse') {
        // A click keeps the keyboard's focus on the text box.
        event.preventDefault();
        device.keys.focus({preventScroll: true});
        return;
      }
      device.tap = event.isPrimary ? {id: event.pointerId, x: event.clientX, y: event.clientY} : null;
    },

    // A tap (a touch or a pen, not a drag): the keyboard comes up, and
    // where the tutor waits for any key (the credits, "Hit any key to
    // return to system") or for Enter ("Tecle ENTER"), the tap is that key.
    // Where a line is read or on the score panel it only focuses.
    onPointerUp: function (event) {
      var device = QuindoraDevice;
      var tap = device.tap;
      device.tap = null;
      if (event.pointerType === 'mouse' || !tap || tap.id !== event.pointerId) return;
      if (Math.abs(event.clientX - tap.x) > 16 || Math.abs(event.clientY - tap.y) > 16) return;
      device.focusForKeyboard();
      device.startAudio();
      var anyKey = device.phase === 'credits' || device.phase === 'enter' || device.phase === 'lastKey';
      if (anyKey && event.target === device.canvas) {
        device.push({kind: device.EventKind.KeyDown, key: 'Enter', code: 'Enter', modifiers: 0});
      }
    },

    measure: function () {
      var device = QuindoraDevice;
      var ratio = window.devicePixelRatio || 1;
      // The box's fractional size: clientWidth rounds to whole CSS pixels.
      var box = device.canvas.getBoundingClientRect();
      device.width = Math.max(1, Math.round(box.width * ratio));
      device.height = Math.max(1, Math.round(box.height * ratio));
    },

    stopVoice: function () {
      var device = QuindoraDevice;
      if (device.voice) {
        try {
          device.voice.stop();
        } catch (e) {}
        device.voice = null;
      }
    }
  },

  quindora_web_start__deps: ['$QuindoraDevice'],
  quindora_web_start: function () {
    var device = QuindoraDevice;
    device.canvas = document.getElementById('screen');
    device.keys = document.getElementById('keys');
    if (!device.canvas || !device.keys) return 0;
    device.context = device.canvas.getContext('2d', {alpha: false});
    if (!device.context) return 0;
    device.measure();
    device.listen(window, 'keydown', device.onKeyDown);
    device.listen(device.keys, 'input', device.onInput);
    device.listen(device.keys, 'compositionstart', device.onCompositionStart);
    device.listen(device.keys, 'compositionend', device.onCompositionEnd);
    // The text box keeps the keyboard's focus wherever the learner clicks.
    var focus = function () { device.keys.focus({preventScroll: true}); };
    device.listen(window, 'pointerdown', device.onPointerDown);
    device.listen(window, 'pointerup', device.onPointerUp);
    device.listen(window, 'pointercancel', function () { device.tap = null; });
    // The mouse events a touch brings after it would take the focus away.
    device.listen(window, 'mousedown', function (event) { event.preventDefault(); });
    device.listen(window, 'focus', focus);
    device.listen(document, 'quindora', function (event) {
      if (event.detail && event.detail.type === 'phase') device.phase = event.detail.phase;
    });
    focus();
    // The exact device pixels where the browser tells them; else the CSS
    // size times the pixel ratio.
    if (typeof ResizeObserver === 'function') {
      device.observer = new ResizeObserver(function (entries) {
        var entry = entries[entries.length - 1];
        var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        // A box far from the CSS size times the pixel ratio is a browser's
        // emulated ratio it does not draw at.
        var ratio = window.devicePixelRatio || 1;
        if (box && Math.abs(box.inlineSize - device.canvas.getBoundingClientRect().width * ratio) > 2) box = null;
        if (box) {
          device.width = Math.max(1, box.inlineSize);
          device.height = Math.max(1, box.blockSize);
        } else {
          device.measure();
        }
        device.push({kind: device.EventKind.Resize, key: '', code: '', modifiers: 0});
      });
      try {
        device.observer.observe(device.canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        device.observer.observe(device.canvas);
      }
    } else {
      device.listen(window, 'resize', function () {
        device.measure();
        device.push({kind: device.EventKind.Resize, key: '', code: '', modifiers: 0});
      });
    }
    document.body.dataset.program = 'running';
    return 1;
  },

  quindora_web_canvas_size__deps: ['$QuindoraDevice'],
  quindora_web_canvas_size: function (widthPtr, heightPtr) {
    var device = QuindoraDevice;
    if (device.canvas.width !== device.width) device.canvas.width = device.width;
    if (device.canvas.height !== device.height) device.canvas.height = device.height;
    HEAP32[widthPtr >> 2] = device.width;
    HEAP32[heightPtr >> 2] = device.height;
  },

  quindora_web_paint__deps: ['$QuindoraDevice'],
  quindora_web_paint: function (pixels, width, height, x, y, w, h) {
    var device = QuindoraDevice;
    var image = device.image;
    // A view of the program's memory, made again when the memory grows or
    // the canvas's size changes.
    if (!image || image.width !== width || image.height !== height || image.data.buffer !== HEAPU8.buffer ||
        image.data.byteOffset !== pixels) {
      image = device.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    }
    device.context.putImageData(image, 0, 0, x, y, w, h);
    if (device.firstPaint) {
      device.firstPaint = false;
      performance.mark('quindora-first-paint');
    }
  },

  quindora_web_next_key_size__deps: ['$QuindoraDevice'],
  quindora_web_next_key_size: function () {
    var event = QuindoraDevice.events[0];
    return event ? lengthBytesUTF8(event.key) + 1 : 0;
  },

  quindora_web_next_event__deps: ['$QuindoraDevice'],
  quindora_web_next_event: function (keyPtr, keySize, codePtr, codeSize, modifiersPtr) {
    var event = QuindoraDevice.events.shift();
    if (!event) return QuindoraDevice.EventKind.None;
    stringToUTF8(event.key, keyPtr, keySize);
    stringToUTF8(event.code, codePtr, codeSize);
    HEAP32[modifiersPtr >> 2] = event.modifiers;
    return event.kind;
  },

  // quindora_web_resume is the backend's, exported (EMSCRIPTEN_KEEPALIVE).
  quindora_web_idle__deps: ['$QuindoraDevice'],
  quindora_web_idle: function (milliseconds, context) {
    var device = QuindoraDevice;
    if (device.timer !== null) clearTimeout(device.timer);
    device.timer = null;
    var resume = function () {
      if (device.timer !== null) clearTimeout(device.timer);
      device.timer = null;
      device.wake = null;
      _quindora_web_resume(context);
    };
    // The next input event resumes the program from its own handler, at
    // once; the timer, the end of a wait on the clock.
    device.wake = resume;
    if (milliseconds >= 0) device.timer = setTimeout(resume, milliseconds);
    // The page's own scripts may do slow work while the program waits for
    // the learner alone, never while it waits for time (app/web/scorm.js).
    document.dispatchEvent(new CustomEvent('quindorawait', {detail: {input: milliseconds < 0}}));
  },

  quindora_web_sound__deps: ['$QuindoraDevice'],
  quindora_web_sound: function (hz, seconds, level, rampSeconds, bell) {
    var device = QuindoraDevice;
    device.stopVoice();
    device.soundEnd = performance.now() + seconds * 1000;
    device.toneSounds = !bell;
    var audio = device.audio;
    if (!audio || audio.state === 'closed' || !(hz >= 20 && hz <= 20000) || !(seconds > 0)) return;
    // A resting context plays what is scheduled from where it stopped.
    if (audio.state === 'suspended') audio.resume().catch(function () {});
    device.restAudio(seconds * 1000 + 250);
    var start = audio.currentTime;
    var end = start + seconds;
    var ramp = Math.min(rampSeconds, seconds / 2);
    var oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    var gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + ramp);
    gain.gain.setValueAtTime(level, end - ramp);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(end);
    device.voice = oscillator;
  },

  quindora_web_sounding__deps: ['$QuindoraDevice'],
  quindora_web_sounding: function (toneOnly) {
    var device = QuindoraDevice;
    if (performance.now() >= device.soundEnd) return 0;
    return !toneOnly || device.toneSounds ? 1 : 0;
  },

  quindora_web_stop_sound__deps: ['$QuindoraDevice'],
  quindora_web_stop_sound: function () {
    QuindoraDevice.soundEnd = 0;
    QuindoraDevice.stopVoice();
  },

  // The screen's new text, and after it the page's guide for this moment
  // (page.js shows it: the credits' "press a key or tap"), marked
  // data-announce.
  quindora_web_announce: function (text) {
    var reader = document.getElementById('reader');
    if (!reader) return;
    var said = UTF8ToString(text);
    var guides = document.querySelectorAll('[data-announce]');
    for (var i = 0; i < guides.length; i++) {
      // As shown: the words for a touch screen only on one.
      if (!guides[i].hidden) said += '\n' + guides[i].innerText.trim();
    }
    reader.textContent = said;
  },

  quindora_web_cursor__deps: ['$QuindoraDevice'],
  quindora_web_cursor: function (top, bottom, height) {
    var cursor = QuindoraDevice.cursor;
    if (cursor.top === top / height && cursor.bottom === bottom / height) return;
    cursor.top = top / height;
    cursor.bottom = bottom / height;
    try {
      document.dispatchEvent(new CustomEvent('quindora-cursor', {detail: {top: cursor.top, bottom: cursor.bottom}}));
    } catch (e) {
      // dispatchEvent reports a listener's exception itself.
    }
  },

  quindora_web_toggle_fullscreen: function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  },

  quindora_web_ended__deps: ['$QuindoraDevice'],
  quindora_web_ended: function () {
    var device = QuindoraDevice;
    clearTimeout(device.restTimer);
    if (device.timer !== null) clearTimeout(device.timer);
    device.timer = null;
    device.wake = null;
    device.listeners.forEach(function (entry) { entry[0].removeEventListener(entry[1], entry[2]); });
    device.listeners = [];
    if (device.observer) device.observer.disconnect();
    device.stopVoice();
    if (device.audio) device.audio.close().catch(function () {});
    device.audio = false;
    device.keys.blur();
    document.body.dataset.program = 'ended';
    // The page shows its end (page.js) in room the canvas gives up; the
    // canvas keeps the last screen in what is left.
    try {
      document.dispatchEvent(new CustomEvent('quindora-ended'));
    } catch (e) {
      // dispatchEvent reports a listener's exception itself.
    }
    if (device.canvas) device.measure();
  },

  // The backend is done with the device (the run ended, or its host ended
  // it): its listeners, audio and timers go.
  quindora_web_close: function () {
  }
};

mergeInto(LibraryManager.library, QuindoraDeviceLibrary);
