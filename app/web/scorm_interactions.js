// The first judged replies not yet recorded, oldest first, each set part
// by part at the next interaction's index. The queue stops at a part the
// platform may take later; a part it will never take is left out, but a
// refused id leaves the whole interaction out, its index unused.

function pad(number, digits) {
  return String(number).padStart(digits, '0');
}

// CMITimespan, HH:MM:SS.SS (up to 9999 hours).
function timespan(seconds) {
  const hundredths = Math.min(Math.max(0, Math.round((Number(seconds) || 0) * 100)), 9999 * 360000 + 359999);
  return `${pad(Math.floor(hundredths / 360000), 2)}:${pad(Math.floor(hundredths / 6000) % 60, 2)}:` +
         `${pad(Math.floor(hundredths / 100) % 60, 2)}.${pad(hundredths % 100, 2)}`;
}

// CMITime, the time of day HH:MM:SS.
function timeOfDay(date) {
  return `${pad(date.getHours(), 2)}:${pad(date.getMinutes(), 2)}:${pad(date.getSeconds(), 2)}`;
}

function interactionQueue(frameOf) {
  let waiting = [];  // {id, reply, right, seconds, at, part}

  const parts = (entry) => {
    const frame = frameOf[entry.id];
    const values = [['id', entry.id], ['type', 'fill-in'], ['correct_responses.0.pattern', frame[1]]];
    if (frame[2]) values.push(['correct_responses.1.pattern', frame[2]]);
    return values.concat([['student_response', entry.reply], ['result', entry.right ? 'correct' : 'wrong'],
                          ['latency', timespan(entry.seconds)], ['time', timeOfDay(entry.at)]]);
  };

  return {
    // The next interaction's index.
    next: 0,
    add(id, reply, right, seconds) {
      waiting.push({id, reply: String(reply), right, seconds, at: new Date(), part: 0});
    },
    // Forgets the replies to frames for which KEEP is false.
    keep(keep) {
      waiting = waiting.filter((entry) => keep(entry.id));
    },
    clear() {
      waiting = [];
    },
    // Sets what it can; {changed, lost, stuck}: something was set, an
    // interaction was left out, a part waits for a later try.
    send(platform) {
      const result = {changed: false, lost: false, stuck: false};
      while (waiting.length) {
        const entry = waiting[0];
        const values = parts(entry);
        for (; entry.part < values.length; ++entry.part) {
          const taken = platform.set(`cmi.interactions.${this.next}.${values[entry.part][0]}`, values[entry.part][1]);
          if (taken === Taken.notYet) {
            result.stuck = true;
            return result;
          }
          if (taken === Taken.never && entry.part === 0) break;
          if (taken === Taken.yes) result.changed = true;
        }
        waiting.shift();
        if (entry.part === 0) result.lost = true;
        else ++this.next;
      }
      return result;
    }
  };
}
