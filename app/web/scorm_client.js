// The page's record in a learning platform, through the SCORM 1.2 run-time
// API. Where a window above the page (or its opener's) has the platform's
// API, the attempt is told each frame's first judged reply as an
// interaction, the frame being asked, which frames are answered and how
// (the suspend data), and, once every frame is answered, the score and
// passed or failed. Without a platform nothing here calls anything or
// shows anything. No call reaches the program: each is in a try.
//
// The client's states, and what the platform's answers make of them:
//
//   unopened   LMSInitialize has not answered "true"; asked again at each
//              commit point: "true" in a normal attempt with credit ->
//              recording; "true" in review, browse or without credit ->
//              viewing; anything else -> unopened.
//   recording  At a commit point every set and LMSCommit answered "true"
//              -> recording; something did not -> faltering.
//   faltering  One commit point failed: the next one succeeds ->
//              recording; it fails too -> failing.
//   failing    Two commit points in a row failed: one succeeds ->
//              recording; else failing.
//   viewing    Nothing is sent: the attempt stays as it was.
//   finished   After the last commit point, LMSFinish was called (at the
//              program's end, or when the page is hidden for good).
//
// In unopened and failing a line of its own tells the learner that nothing
// is recorded; it goes at the first commit point that succeeds.
//
// Commit points: the start; each judged reply, inside the tutor's event,
// which comes before the verdict is drawn, so that a reply whose verdict
// was shown is in the record; leaving (beforeunload, so that the record
// leaves before the next page's request; pagehide); the end. Never while a
// prompt waits for keys: a platform's calls may be synchronous requests,
// and a browser may throw away the keys pressed meanwhile. A frame asked
// sets its location, which travels with the next commit.
//
// make_site.py fills in the course's frames and labels, as the course's
// build wrote them, and the package's mastery score.

// [id, answer, alternate answer or ''] of every frame, in the table's order.
const FRAMES = @FRAMES@;
// Each frame's id by its label as the tutor tells it ("06a " -> "06a").
const LABELS = @LABELS@;

const State = {
  unopened: 'unopened',
  recording: 'recording',
  faltering: 'faltering',
  failing: 'failing',
  viewing: 'viewing',
  finished: 'finished'
};

// After a commit point, by whether it succeeded.
const AFTER_SUCCESS = {recording: State.recording, faltering: State.recording, failing: State.recording};
const AFTER_FAILURE = {recording: State.faltering, faltering: State.failing, failing: State.failing};

// A frame's id, '' for a label the course does not have.
function idOf(label) {
  return Object.prototype.hasOwnProperty.call(LABELS, label) ? LABELS[label] : '';
}

function scormClient(api, lines) {
  const platform = scormPlatform(api);
  const attempt = courseAttempt(FRAMES);
  const suspendData = suspendDataCodec(FRAMES);
  const queue = interactionQueue(attempt.frameOf);
  const sent = {};      // element -> the value the platform last took
  let state = State.unopened;
  let started = 0;      // the session's start, for its time
  let sessionTime = ''; // set at the finish
  let dirty = false;    // values taken since the last commit that succeeded

  // Takes in what the platform kept of the attempt.
  function adopt() {
    const mastery = masteryScore(platform.read('cmi.student_data.mastery_score'));
    if (mastery !== null) attempt.mastery = mastery;
    const stored = platform.read('cmi.suspend_data');
    const kept = stored === null ? null : suspendData.read(stored);
    if (kept) {
      // The earlier visits' replies came first.
      attempt.marks = Object.assign(attempt.marks, kept.marks);
      queue.keep((id) => !kept.marks[id]);
      attempt.keepsEntryStatus = kept.keepsStatus;
      sent['cmi.suspend_data'] = stored;
    } else if (stored !== '') {
      // Another course's data, or none that can be read: a grade given
      // before stays until this course has one.
      const status = platform.read('cmi.core.lesson_status');
      attempt.keepsEntryStatus = status === 'passed' || status === 'failed';
    }
    const location = platform.read('cmi.core.lesson_location');
    if (!attempt.asked && location && attempt.frameOf[location]) {
      attempt.asked = location;
      sent['cmi.core.lesson_location'] = location;
    }
    // A platform refuses an index past its count; without the count, past
    // every interaction the earlier visits may have left.
    const count = platform.read('cmi.interactions._count');
    if (count !== null && /^\s*\d+\s*$/.test(count)) {
      queue.next = Number(count);
    } else if (kept) {
      queue.next = Math.max(queue.next, kept.next, Object.keys(kept.marks).length);
    }
  }

  function open() {
    if (!platform.initialize()) return;
    started = performance.now();
    const mode = platform.read('cmi.core.lesson_mode');
    const credit = platform.read('cmi.core.credit');
    adopt();
    // A finished attempt is reopened for review or without credit: it stays as it was.
    if (mode === 'review' || mode === 'browse' || credit === 'no-credit') {
      state = State.viewing;
      queue.clear();
    } else {
      state = State.recording;
    }
  }

  // Sets what the platform does not hold yet; whether all of it was taken.
  function send() {
    const interactions = queue.send(platform);
    if (interactions.changed) dirty = true;
    let whole = !interactions.stuck && !interactions.lost;
    const values = attempt.record().concat(
        [['cmi.suspend_data', suspendData.write(attempt.marks, queue.next, attempt.keepsEntryStatus)]]);
    if (sessionTime) values.push(['cmi.core.session_time', sessionTime]);
    for (const [element, value] of values) {
      if (sent[element] === value) continue;
      if (platform.set(element, value) === Taken.yes) {
        sent[element] = value;
        dirty = true;
      } else {
        whole = false;
      }
    }
    return whole;
  }

  function commitPoint() {
    if (state === State.unopened) open();
    if (state === State.recording || state === State.faltering || state === State.failing) {
      let succeeded = send();
      if (dirty) {
        if (platform.commit()) dirty = false;
        else succeeded = false;
      }
      state = (succeeded ? AFTER_SUCCESS : AFTER_FAILURE)[state];
    }
    lines.showUnrecorded(state === State.unopened || state === State.failing);
  }

  return {
    start: commitPoint,
    leaving: commitPoint,
    asked(label) {
      const id = idOf(label);
      if (!attempt.frameOf[id] || state === State.finished) return;
      attempt.asked = id;
      const element = 'cmi.core.lesson_location';
      if (state !== State.unopened && state !== State.viewing && sent[element] !== id &&
          platform.set(element, id) === Taken.yes) {
        sent[element] = id;
        dirty = true;
      }
    },
    judged(detail) {
      const id = idOf(detail.label);
      if (state === State.finished || !attempt.judge(id, detail.verdict)) return;
      if (state !== State.viewing) queue.add(id, detail.reply, detail.verdict !== 'wrong', detail.seconds);
      commitPoint();
    },
    // The last commit point, then LMSFinish, once.
    finish() {
      if (state === State.finished) return;
      if (state !== State.unopened && state !== State.viewing) {
        sessionTime = timespan((performance.now() - started) / 1000);
      }
      commitPoint();
      const opened = state !== State.unopened;
      state = State.finished;
      if (opened) platform.finish();
    },
    resumeLine() {
      const any = !!attempt.asked || Object.keys(attempt.marks).length > 0;
      return resumeLine(attempt.asked, attempt.firstUnanswered(), any);
    }
  };
}
