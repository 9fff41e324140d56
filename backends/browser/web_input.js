// The device's input (web_device.js): keys and text from the text box, as
// typed, composed or pasted, each given to the program as one of its input
// events (taps and clicks on the page are web_taps.js's). The box holds the line the program
// edits, for a screen reader to review: what is typed into it is given as
// the difference from that line, and the box goes back to the line as the
// program tells it. It listens on
// the elements the page handed the run, and its listeners go with the run.
// A library for emscripten's linker, as web_device.js is.

const QuindoraInputLibrary = {
  $QuindoraInput__deps: ['$QuindoraDevice', '$QuindoraAudio', '$QuindoraTaps'],
  $QuindoraInput: {
    // The run's listeners on the page's text box and area.
    listen: function (run) {
      const input = QuindoraInput;
      const page = run.page;
      // Each handler's input is stamped with its event's time (a blur or
      // a composition's end may be dispatched inside another handler).
      const on = (target, type, handler) => QuindoraDevice.listen(run, target, type, (event) => {
        const outer = run.madeAt;
        run.madeAt = input.madeAt(run, event);
        try {
          handler(run, event);
        } finally {
          run.madeAt = outer;
        }
      });
      on(page.keys, 'keydown', input.onKeyDown);
      on(page.keys, 'keyup', input.forgetKeyDown);
      on(page.keys, 'blur', input.forgetKeyDown);
      on(page.keys, 'input', input.onInput);
      on(page.keys, 'compositionstart', input.onCompositionStart);
      on(page.keys, 'compositionend', input.onCompositionEnd);
      QuindoraTaps.listen(run, on);
    },

    // When the learner made `event`: its time stamp, on performance.now()'s
    // clock. The text, edit or composition a keydown gives carries the
    // keydown's: a browser that holds keys during a blocking call (a
    // platform's synchronous request) hands them on afterwards, the keydown
    // stamped when it was pressed, its text when it is given.
    // A stamp that cannot be on that clock (an old browser's time of day)
    // is none: the event counts as made when it is handed on.
    madeAt: function (run, event) {
      const type = event.type;
      const stamp = event.timeStamp > 0 && event.timeStamp <= performance.now() ? event.timeStamp : NaN;
      if (type === 'keydown') run.keyDownAt = stamp;
      const text = type === 'input' || type === 'compositionstart' || type === 'compositionend';
      return text && !isNaN(run.keyDownAt) ? run.keyDownAt : stamp;
    },

    // A key let go, or the focus gone: no text comes of that keydown now
    // (a paste or a virtual keyboard's text has its own time).
    forgetKeyDown: function (run) {
      run.keyDownAt = NaN;
    },

    key: function (run, key, code, modifiers) {
      QuindoraDevice.push(run, QuindoraDevice.EventKind.KeyDown, key, code, modifiers);
    },

    // The browser's own shortcuts (reload, close, zoom, find, history,
    // developer tools) stay the browser's: any Ctrl or Meta combination
    // but Ctrl+C and Ctrl+Pause, F5 and F12. So do Tab and Shift+Tab, which
    // take the focus out of the box as anywhere on the web (the program
    // never sees them): a learner on the keyboard alone reaches what is
    // around the page, and comes back with Tab or a click.
    browserKey: function (event) {
      if (event.key === 'F5' || event.key === 'F12') return true;
      if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) return true;
      if (event.metaKey) return true;
      if (event.altKey && !event.ctrlKey && event.key !== 'Enter') return true;
      if (event.ctrlKey && !event.altKey) {
        const pause = event.code === 'Pause' || event.key === 'Pause' || event.key === 'Cancel';
        return !pause && event.key !== 'c' && event.key !== 'C';
      }
      return false;
    },

    onKeyDown: function (run, event) {
      const input = QuindoraInput;
      if (input.browserKey(event)) return;
      QuindoraAudio.start(run);
      const composing = event.isComposing || run.composing;
      // An Enter while a word is composed ends the word and sends it, as
      // on a desktop; mobile keyboards that compose would swallow it.
      if (composing && event.key === 'Enter') {
        event.preventDefault();
        input.submitComposition(run);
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
      input.key(run, event.key, event.code, modifiers);
    },

    // The line the program edits, as it last told it (quindora_web_line),
    // in the box: its text, and its cursor as the box's selection. Never
    // while a word is composed, which that would break: the composition's
    // end shows it. Setting the box raises no input event. `always` sets
    // the value even when it is the same (to end a composition).
    showLine: function (run, always) {
      const keys = run.page.keys;
      const line = run.line;
      if (run.composing) return;
      if (always || keys.value !== line.text) keys.value = line.text;
      if (keys.selectionStart !== line.start || keys.selectionEnd !== line.end) {
        keys.setSelectionRange(line.start, line.end);
      }
    },

    // What the program has around what is typed into the box: the line's
    // text before its cursor, and after the character it would overtype;
    // what is typed goes from `from` on.
    givenOf: function (line) {
      const before = Array.from(line.text.slice(0, line.start));
      return {before: before, after: Array.from(line.text.slice(line.end)), from: before.length};
    },

    // Gives the program the box's text as the difference from what it has
    // of it (run.given): a Backspace for each character taken back before
    // its cursor, a Delete for each one gone after it, then the new ones.
    // A composed word so shows as it grows, and a word an input method
    // replaces is replaced on the screen too. While composing, a dead key's
    // mark shown alone while it waits for its letter is not typed yet: the
    // composition's end gives the accented letter.
    echo: function (run, text, composing) {
      const given = run.given;
      const chars = Array.from(text);
      const after = given.after;
      let kept = 0;
      while (kept < after.length && kept < chars.length &&
             after[after.length - 1 - kept] === chars[chars.length - 1 - kept]) kept++;
      let typed = chars.slice(0, chars.length - kept).join('');
      if (composing) typed = typed.replace(/[\u0060\u005e\u007e\u00a8\u00b4\u02c6\u02dc\u0300-\u036f]+$/, '');
      const now = Array.from(typed);
      const before = given.before;
      let same = 0;
      while (same < before.length && same < now.length && before[same] === now[same]) same++;
      for (let i = same; i < before.length; i++) QuindoraInput.key(run, 'Backspace', 'Backspace', 0);
      for (let i = kept; i < after.length; i++) QuindoraInput.key(run, 'Delete', 'Delete', 0);
      const added = now.slice(same).join('');
      if (added) QuindoraDevice.push(run, QuindoraDevice.EventKind.Text, added, '', 0);
      run.given = {before: now, after: after.slice(after.length - kept), from: Math.min(given.from, same)};
    },

    // The box's text, given, and the box back to the program's line: typed
    // text, a paste (whole, however long), a composition's end.
    takeText: function (run) {
      const input = QuindoraInput;
      const text = run.page.keys.value;
      const line = run.line;
      let again = false;
      if (run.submitted !== null) {
        again = text === line.text.slice(0, line.start) + run.submitted + line.text.slice(line.end);
        run.submitted = null;
      }
      if (!again) {
        if (!run.given) run.given = input.givenOf(line);
        input.echo(run, text, false);
      }
      run.given = null;
      input.showLine(run, false);
    },

    submitComposition: function (run) {
      const input = QuindoraInput;
      if (!run.given) run.given = input.givenOf(run.line);
      input.echo(run, run.page.keys.value, false);
      input.key(run, 'Enter', 'Enter', 0);
      run.submitted = run.given.before.slice(run.given.from).join('');
      run.composing = false;
      run.given = null;
      // Setting the box ends the composition in the browser too.
      input.showLine(run, true);
    },

    onInput: function (run, event) {
      const input = QuindoraInput;
      QuindoraAudio.start(run);
      if (event.isComposing || run.composing) {
        if (!run.given) run.given = input.givenOf(run.line);
        input.echo(run, run.page.keys.value, true);
        return;
      }
      if (event.inputType === 'deleteContentBackward' || event.inputType === 'insertLineBreak' ||
          event.inputType === 'insertParagraph') {
        QuindoraDevice.push(run, QuindoraDevice.EventKind.Edit, event.inputType, '', 0);
        input.showLine(run, false);
        return;
      }
      input.takeText(run);
    },

    onCompositionStart: function (run) {
      run.composing = true;
      run.submitted = null;
      // The composition grows at the program's cursor.
      run.given = QuindoraInput.givenOf(run.line);
    },

    onCompositionEnd: function (run) {
      run.composing = false;
      QuindoraInput.takeText(run);
    }
  }
};

// The program tells the line being edited (web_device.h): the box holds it,
// in overtype the character under the cursor selected.
QuindoraInputLibrary.quindora_web_line__deps = ['$QuindoraDevice', '$QuindoraInput'];
QuindoraInputLibrary.quindora_web_line = function (text, size, cursor, overtype) {
  const run = QuindoraDevice.run;
  if (!run || run.closed) return;
  const value = size > 0 ? UTF8ToString(text, size) : '';
  const end = overtype && cursor < value.length ? cursor + 1 : cursor;
  run.line = {text: value, start: cursor, end: end};
  QuindoraInput.showLine(run, false);
};

mergeInto(LibraryManager.library, QuindoraInputLibrary);
