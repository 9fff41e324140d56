// The tutor's events on the page (page_observer.cpp): each is the
// document's `quindora` event, its detail an object {type, ...}:
//   {type: 'phase', phase: 'credits'|'enter'|'start'|'reply'|'panel'|'lastKey'}
//   {type: 'run', startFrame}            {type: 'asked', label}
//   {type: 'judged', label, reply, verdict: 'right'|'alternate'|'wrong', seconds}
//   {type: 'panel', framesPassed, wrongReplies, closingReached}
//   {type: 'restart'}                    {type: 'ended', reason}
// Labels are as shown ("06a "). A listener that throws never reaches the
// program. Beside them the device raises the document's `quindorawait`
// event at each wait, detail {input: true} while the program waits for the
// learner alone and {input: false} while it waits for time (a pause), so
// that slow work (a learning platform's commit, scorm.js) waits for the one.

var QuindoraPageEvents = {
  quindora_page_event: function (json) {
    var detail = JSON.parse(UTF8ToString(json));
    try {
      document.dispatchEvent(new CustomEvent('quindora', {detail: detail}));
    } catch (e) {
      // dispatchEvent reports a listener's exception itself.
    }
  }
};

mergeInto(LibraryManager.library, QuindoraPageEvents);
