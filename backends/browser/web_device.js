// The browser's side of the web backend (backends/browser/web_device.h): the
// canvas, the keyboard, Web Audio, the live region and the page's end.
// Given to emscripten's linker as a library; the page (app/web/index.html)
// holds the elements it works on.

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
      if (device.audio) device.restAudio(0);
    },

    // Suspends the audio `afterMs` from now, unless a sound comes first.
    restAudio: function (afterMs) {
      var device = QuindoraDevice;
      clearTimeout(device.restTimer);
      device.restTimer = setTimeout(function () {
        if (device.audio && device.audio.state === 'running') device.audio.suspend().catch(function () {});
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
      if (event.isComposing || event.key === 'Dead' || event.key === 'Process' || event.key === 'Unidentified') return;
      // Printable characters, AltGr's among them, come as the text box's
      // text, so that dead keys and input methods compose them.
      var printable = Array.from(event.key).length === 1;
      if (printable && !(event.ctrlKey && !event.altKey)) return;
      event.preventDefault();
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
      device.push({kind: device.EventKind.KeyDown, key: event.key, code: event.code, modifiers: modifiers});
    },

    takeText: function () {
      var device = QuindoraDevice;
      var text = device.keys.value;
      device.keys.value = '';
      if (text) device.push({kind: device.EventKind.Text, key: text, code: '', modifiers: 0});
    },

    onInput: function (event) {
      var device = QuindoraDevice;
      device.startAudio();
      if (event.isComposing) return;
      if (event.inputType === 'deleteContentBackward' || event.inputType === 'insertLineBreak' ||
          event.inputType === 'insertParagraph') {
        device.keys.value = '';
        device.push({kind: device.EventKind.Edit, key: event.inputType, code: '', modifiers: 0});
        return;
      }
      device.takeText();
    },

    measure: function () {
      var device = QuindoraDevice;
      var ratio = window.devicePixelRatio || 1;
      device.width = Math.max(1, Math.round(device.canvas.clientWidth * ratio));
      device.height = Math.max(1, Math.round(device.canvas.clientHeight * ratio));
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
    device.listen(device.keys, 'compositionend', device.takeText);
    // The text box keeps the keyboard's focus wherever the learner clicks.
    var focus = function () { device.keys.focus({preventScroll: true}); };
    device.listen(window, 'pointerdown', function (event) { event.preventDefault(); focus(); });
    device.listen(window, 'focus', focus);
    focus();
    // The exact device pixels where the browser tells them; else the CSS
    // size times the pixel ratio.
    if (typeof ResizeObserver === 'function') {
      device.observer = new ResizeObserver(function (entries) {
        var entry = entries[entries.length - 1];
        var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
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

  quindora_web_announce: function (text) {
    var reader = document.getElementById('reader');
    if (reader) reader.textContent = UTF8ToString(text);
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
    var ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
    document.body.dataset.program = 'ended';
    // The canvas keeps the last screen in what room is left.
    if (device.canvas) device.measure();
    var again = document.getElementById('again');
    if (again) again.focus();
  }
};

mergeInto(LibraryManager.library, QuindoraDeviceLibrary);
