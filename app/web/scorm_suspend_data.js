// The suspend data: which frames are answered and how, in the course's
// order (- not yet, r right, a the alternate answer, w wrong), after the
// course's name, then the next interaction's index:
// "Q2;3f09a1c2;rra-w...;12", and ";k" where the platform's passed or
// failed of before stays until every frame is answered. The name is a digest of the frames' ids and
// answers, so that another course's data, or an edited course's, is not
// taken for this one's. 90 characters for 76 frames and 2 digits.

// FNV-1a over the frames' JSON, as 8 hex digits.
function courseDigest(frames) {
  const text = JSON.stringify(frames);
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}

function suspendDataCodec(frames) {
  const course = courseDigest(frames);
  const form = /^Q2;([0-9a-f]{8});([-raw]+);(\d{1,15})(;k)?$/;
  return {
    write: (marks, next, keepsStatus) =>
        `Q2;${course};${frames.map((frame) => marks[frame[0]] || '-').join('')};${next}${keepsStatus ? ';k' : ''}`,
    // {marks, next, keepsStatus} of this course's data, or null for anything else.
    read(text) {
      const parts = form.exec(text || '');
      if (!parts || parts[1] !== course || parts[2].length !== frames.length) return null;
      const marks = {};
      frames.forEach((frame, index) => {
        const mark = parts[2].charAt(index);
        if (mark !== '-') marks[frame[0]] = mark;
      });
      return {marks, next: Number(parts[3]), keepsStatus: !!parts[4]};
    }
  };
}
