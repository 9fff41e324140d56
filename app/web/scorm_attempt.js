// The attempt as this course keeps it: each frame's first judged reply,
// the frame asked last, and from them what the platform's record should
// say. Incomplete until every frame is answered, then the score (the
// share right, rounded down) and passed or failed by the mastery score.

// The course tolerates 10 % of its frames wrong at their first reply: 68
// of 76 gives 89, 69 gives 90. make_site.py puts the same in the manifest.
const PACKAGE_MASTERY_SCORE = @MASTERY_SCORE@;

// The platform's mastery score, a number from 0 to 100, or null.
function masteryScore(text) {
  if (typeof text !== 'string' || !/^\s*\d{1,3}(\.\d+)?\s*$/.test(text)) return null;
  const score = Number(text);
  return score <= 100 ? score : null;
}

function courseAttempt(frames) {
  const frameOf = {};
  frames.forEach((frame) => { frameOf[frame[0]] = frame; });
  return {
    frameOf,
    marks: {},          // frame id -> 'r', 'a' or 'w'
    asked: '',          // the frame being asked, or last asked
    mastery: PACKAGE_MASTERY_SCORE,
    // The platform's status stays until every frame is answered.
    keepsEntryStatus: false,

    // Marks the frame's first judged reply; false when it had one.
    judge(id, verdict) {
      if (!frameOf[id] || this.marks[id]) return false;
      this.marks[id] = verdict === 'wrong' ? 'w' : verdict === 'alternate' ? 'a' : 'r';
      return true;
    },
    complete() {
      return frames.every((frame) => this.marks[frame[0]]);
    },
    firstUnanswered() {
      const frame = frames.find((f) => !this.marks[f[0]]);
      return frame ? frame[0] : '';
    },
    // The core elements' values, in the order they are set.
    record() {
      const values = this.asked ? [['cmi.core.lesson_location', this.asked]] : [];
      if (!this.complete()) {
        return (this.keepsEntryStatus ? [] : [['cmi.core.lesson_status', 'incomplete']])
            .concat(values, [['cmi.core.exit', 'suspend']]);
      }
      const right = frames.filter((frame) => this.marks[frame[0]] !== 'w').length;
      const score = Math.floor(100 * right / frames.length);
      return values.concat([['cmi.core.score.min', '0'], ['cmi.core.score.max', '100'],
                            ['cmi.core.score.raw', String(score)],
                            ['cmi.core.lesson_status', score >= this.mastery ? 'passed' : 'failed'],
                            ['cmi.core.exit', '']]);
    }
  };
}
