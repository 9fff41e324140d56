// The page's record in a learning platform, through the SCORM 1.2 run-time
// API. Where a window above the page (or its opener's) has the platform's
// API, the attempt is told each frame's first judged reply as an
// interaction, the frame being asked, which frames are answered and how
// (the suspend data), and, once every frame is answered, the score and
// passed or failed. Without a platform nothing here calls anything or shows
// anything.
//
// A platform's calls are synchronous and may take seconds: they are made
// only while the program waits for the learner, never for time (the
// document's quindorawait event, backends/browser/web_device.js), once the
// screen is painted; a key typed meanwhile waits in the browser's queue.
// No call reaches the program: each is in a try, and a call that fails is
// made again at the next prompt.
//
// make_site.py fills in the course's frames and the mastery score, which
// the package's manifest gives the platform too.
(function () {
  'use strict';

  // [id, answer, alternate answer or ''] of every frame, in the table's order.
  var FRAMES = @FRAMES@;
  // The attempt is passed from this score on. The course tolerates 10 % of
  // its frames wrong at their first reply; with the score the share right
  // rounded down, a score of at least 90 is exactly that (68 of 76, 89.47,
  // gives 89), and a platform that decides by the mastery score agrees.
  var MASTERY_SCORE = @MASTERY_SCORE@;

  var END_LINE = 'Para continuar ou fazer uma nova tentativa, volte à página do curso.';

  // Which frames are answered and how, in the table's order (- not yet,
  // r right, a the alternate answer, w wrong), then the next interaction's
  // index: "Q1;rra-w...;12". At most 6 characters more than there are
  // frames: 82 for 76.
  var SUSPEND_FORM = /^Q1;([-raw]+);(\d{1,3})$/;

  // The elements set at each commit, in this order (interactions first).
  var ELEMENTS = ['cmi.core.lesson_location', 'cmi.suspend_data', 'cmi.core.score.min', 'cmi.core.score.max',
                  'cmi.core.score.raw', 'cmi.core.lesson_status', 'cmi.core.exit', 'cmi.core.session_time'];

  var api = null;
  var live = false;        // LMSInitialize said "true", and LMSFinish was not called
  var ended = false;       // LMSFinish was called, or is being
  var recording = false;   // a normal attempt with credit: this visit may change it
  var started = 0;         // the session's start, for its time
  var marks = {};          // frame id -> 'r', 'a' or 'w': its first judged reply
  var asked = '';          // the frame being asked, or last asked
  var next = 0;            // the next interaction's index
  var pending = [];        // interactions not yet set whole, oldest first
  var wanted = {};         // element -> the value it should have
  var sent = {};           // element -> the value last set with success
  var uncommitted = false; // values set since the last commit that succeeded
  var due = false;         // something happened since the last commit point
  var waitsForInput = false;
  var planned = false;
  var note = null;         // the line under the picture
  var reader = null;       // the same words for a screen reader

  var frameOf = {};
  FRAMES.forEach(function (frame) { frameOf[frame[0]] = frame; });

  // --- the platform ------------------------------------------------------------

  // The API of this window or the nearest one above it; a window of another
  // origin throws at a look.
  function apiAbove(win) {
    for (var hops = 0; win && hops < 16; ++hops) {
      try {
        if (win.API && typeof win.API.LMSInitialize === 'function') return win.API;
      } catch (e) {}
      var up = null;
      try {
        up = win.parent;
      } catch (e) {}
      if (!up || up === win) break;
      win = up;
    }
    return null;
  }

  function findApi() {
    var found = apiAbove(window);
    if (found) return found;
    var opener = null;
    try {
      opener = window.opener;
    } catch (e) {}
    return opener ? apiAbove(opener) : null;
  }

  // One call: the platform's answer as a string, or null when it threw.
  function call(name) {
    var args = Array.prototype.slice.call(arguments, 1);
    try {
      var answer = api[name].apply(api, args);
      return answer === undefined || answer === null ? '' : String(answer);
    } catch (e) {
      return null;
    }
  }

  // An element's value, or null when the platform could not give it.
  function read(element) {
    var value = call('LMSGetValue', element);
    if (value === null) return null;
    var error = call('LMSGetLastError');
    return error === null || error === '' || error === '0' ? value : null;
  }

  function set(element, value) {
    return call('LMSSetValue', element, value) === 'true';
  }

  // --- SCORM's types ---------------------------------------------------------------

  function pad(number, digits) {
    var text = String(number);
    while (text.length < digits) text = '0' + text;
    return text;
  }

  // CMITimespan, HH:MM:SS.SS (up to 9999 hours).
  function timespan(seconds) {
    var hundredths = Math.min(Math.max(0, Math.round((Number(seconds) || 0) * 100)), 9999 * 360000 + 359999);
    return pad(Math.floor(hundredths / 360000), 2) + ':' + pad(Math.floor(hundredths / 6000) % 60, 2) + ':' +
        pad(Math.floor(hundredths / 100) % 60, 2) + '.' + pad(hundredths % 100, 2);
  }

  // CMITime, the time of day HH:MM:SS.
  function timeOfDay(date) {
    return pad(date.getHours(), 2) + ':' + pad(date.getMinutes(), 2) + ':' + pad(date.getSeconds(), 2);
  }

  // A frame's id: its label's digits and letter ("01- " gives 01, "06a " 06a).
  function idOf(label) {
    return String(label).replace(/[^0-9A-Za-z]/g, '');
  }

  // --- the attempt -------------------------------------------------------------------

  function tally() {
    var right = 0;
    var wrong = 0;
    FRAMES.forEach(function (frame) {
      var mark = marks[frame[0]];
      if (mark === 'w') ++wrong;
      else if (mark) ++right;
    });
    return {right: right, wrong: wrong, complete: right + wrong === FRAMES.length};
  }

  function suspendData() {
    return 'Q1;' + FRAMES.map(function (frame) { return marks[frame[0]] || '-'; }).join('') + ';' + next;
  }

  // What the attempt should say now. Until every frame is answered the
  // status stays as it is ("incomplete") and no score is sent, so that no
  // suspended visit ends graded.
  function update() {
    if (!recording) return;
    if (asked) wanted['cmi.core.lesson_location'] = asked;
    wanted['cmi.suspend_data'] = suspendData();
    var count = tally();
    if (count.complete) {
      var score = Math.floor(100 * count.right / FRAMES.length);
      wanted['cmi.core.score.min'] = '0';
      wanted['cmi.core.score.max'] = '100';
      wanted['cmi.core.score.raw'] = String(score);
      wanted['cmi.core.lesson_status'] = score >= MASTERY_SCORE ? 'passed' : 'failed';
      wanted['cmi.core.exit'] = '';
    } else {
      wanted['cmi.core.exit'] = 'suspend';
    }
  }

  // Takes in what the platform kept of the attempt: its frames came first,
  // so they take the place of any this visit answered before the platform
  // could be reached.
  function adopt(stored, location) {
    var form = SUSPEND_FORM.exec(stored || '');
    if (form && form[1].length === FRAMES.length) {
      FRAMES.forEach(function (frame, index) {
        var mark = form[1].charAt(index);
        if (mark !== '-') marks[frame[0]] = mark;
      });
      pending = pending.filter(function (interaction) {
        return form[1].charAt(FRAMES.indexOf(frameOf[interaction.id])) === '-';
      });
      next = parseInt(form[2], 10);
    }
    if (!asked && location && frameOf[location]) asked = location;
  }

  function initialize() {
    if (call('LMSInitialize', '') !== 'true') return;
    live = true;
    started = performance.now();
    var mode = read('cmi.core.lesson_mode');
    var credit = read('cmi.core.credit');
    // A finished attempt is reopened for review or without credit: it stays as it was.
    recording = mode !== 'review' && mode !== 'browse' && credit !== 'no-credit';
    adopt(read('cmi.suspend_data'), read('cmi.core.lesson_location'));
    // A platform refuses an index past its count.
    var count = read('cmi.interactions._count');
    if (count !== null && /^\d+$/.test(count)) next = parseInt(count, 10);
    if (!recording) {
      pending = [];
      return;
    }
    // A platform turns "not attempted" into "completed" at the finish:
    // "incomplete" at once, committed at the first prompt.
    if (read('cmi.core.lesson_status') === 'not attempted') {
      wanted['cmi.core.lesson_status'] = 'incomplete';
      if (set('cmi.core.lesson_status', 'incomplete')) {
        sent['cmi.core.lesson_status'] = 'incomplete';
        uncommitted = true;
      }
    }
    update();
  }

  function interactionValues(interaction) {
    var frame = frameOf[interaction.id];
    var values = [['id', interaction.id], ['type', 'fill-in'], ['correct_responses.0.pattern', frame[1]]];
    if (frame[2]) values.push(['correct_responses.1.pattern', frame[2]]);
    return values.concat([['student_response', interaction.reply], ['result', interaction.right ? 'correct' : 'wrong'],
                          ['latency', timespan(interaction.seconds)], ['time', timeOfDay(interaction.at)]]);
  }

  // Sets what is not yet set and commits it; what fails waits for the next
  // time. An interaction goes whole, at its index, before the next one.
  function commit() {
    if (!live && !ended) initialize();
    if (!live) return;
    while (pending.length) {
      var interaction = pending[0];
      var base = 'cmi.interactions.' + next + '.';
      var whole = interactionValues(interaction).every(function (value) { return set(base + value[0], value[1]); });
      if (!whole) break;
      pending.shift();
      ++next;
      uncommitted = true;
      update();
    }
    ELEMENTS.forEach(function (element) {
      if (element in wanted && sent[element] !== wanted[element] && set(element, wanted[element])) {
        sent[element] = wanted[element];
        uncommitted = true;
      }
    });
    if (uncommitted && call('LMSCommit', '') === 'true') uncommitted = false;
  }

  // Once the screen the program waits at is painted: a frame's callback,
  // then a task (or, where no frame comes, a while later).
  function afterPaint(work) {
    var done = false;
    var once = function () {
      if (done) return;
      done = true;
      work();
    };
    if (typeof requestAnimationFrame === 'function' && !document.hidden) {
      requestAnimationFrame(function () { setTimeout(once, 0); });
    }
    setTimeout(once, 250);
  }

  function planCommit() {
    if (planned || ended) return;
    planned = true;
    afterPaint(function () {
      planned = false;
      // A key may have started a pause meanwhile: then at the next prompt.
      if (!waitsForInput || ended) return;
      due = false;
      commit();
    });
  }

  // The last commit, then LMSFinish, once.
  function finish() {
    if (ended) return;
    ended = true;
    if (!live) return;
    if (recording) wanted['cmi.core.session_time'] = timespan((performance.now() - started) / 1000);
    commit();
    live = false;
    call('LMSFinish', '');
  }

  // --- what the page says --------------------------------------------------------------

  function say(text) {
    if (!note) return;
    note.textContent = text;
    note.hidden = !text;
    reader.textContent = text;
  }

  function numberOf(id) {
    return String(parseInt(id, 10));
  }

  // Where the learner stopped, as a number start selection takes, and the
  // first frame still unanswered where that is another.
  function resumeLine() {
    if (!asked && !Object.keys(marks).length) return '';
    var first = '';
    for (var i = 0; i < FRAMES.length && !first; ++i) {
      if (!marks[FRAMES[i][0]]) first = FRAMES[i][0];
    }
    var words = [];
    if (asked) words.push('Você parou na pergunta ' + asked + '; digite ' + numberOf(asked) + '.');
    if (first && first !== asked) {
      words.push('A primeira ainda sem resposta é a ' + first +
                 (/[a-z]$/.test(first) ? '; digite ' + numberOf(first) : '') + '.');
    }
    return words.join(' ');
  }

  function makeLines() {
    note = document.createElement('p');
    note.id = 'platform-note';
    note.className = 'notice';
    note.hidden = true;
    reader = document.createElement('div');
    reader.id = 'platform-reader';
    reader.className = 'unseen';
    reader.setAttribute('aria-live', 'polite');
    var end = document.getElementById('ended');
    if (end && end.parentNode) end.parentNode.insertBefore(note, end.nextSibling);
    else document.body.appendChild(note);
    document.body.appendChild(reader);
  }

  // --- the tutor's events --------------------------------------------------------------

  function judged(detail) {
    var id = idOf(detail.label);
    if (!frameOf[id] || marks[id]) return;
    marks[id] = detail.verdict === 'wrong' ? 'w' : detail.verdict === 'alternate' ? 'a' : 'r';
    if (recording || !live) {
      pending.push({id: id, reply: String(detail.reply), right: detail.verdict !== 'wrong',
                    seconds: detail.seconds, at: new Date()});
    }
    update();
  }

  function onEvent(event) {
    var detail = event.detail || {};
    due = true;
    if (detail.type === 'asked') {
      if (frameOf[idOf(detail.label)]) asked = idOf(detail.label);
      update();
    } else if (detail.type === 'judged') {
      judged(detail);
    } else if (detail.type === 'phase' && detail.phase === 'start') {
      say(resumeLine());
    } else if (detail.type === 'run') {
      say('');
    } else if (detail.type === 'ended') {
      say(END_LINE);
      afterPaint(finish);
    }
  }

  function onWait(event) {
    waitsForInput = !!(event.detail && event.detail.input);
    if (waitsForInput && due) planCommit();
  }

  function start() {
    api = findApi();
    if (!api) return;
    document.body.dataset.platform = 'scorm';
    makeLines();
    document.addEventListener('quindora', onEvent);
    document.addEventListener('quindorawait', onWait);
    // Hidden for good: the tab closed, or the platform's page left.
    window.addEventListener('pagehide', function (event) {
      if (event.persisted) commit();
      else finish();
    });
    initialize();
    due = true;
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
