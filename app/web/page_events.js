// The tutor's events on the page (page_observer.cpp): each is the
// document's `quindora` event, its detail an object {type, ...}:
//   {type: 'phase', phase: 'credits'|'enter'|'start'|'reply'|'panel'|'lastKey'}
//   {type: 'run', startFrame}            {type: 'asked', label}
//   {type: 'judged', label, reply, verdict: 'right'|'alternate'|'wrong', seconds}
//   {type: 'panel', framesPassed, wrongReplies, closingReached}
//   {type: 'restart'}                    {type: 'ended', reason}
//   {type: 'course', sound, title, problems: [{line, column, message, warning}]}
//                                        (before a run: the course file read)
// Labels are as shown ("06a "). `ended` is the one end of a run: its last
// screen is shown. A listener that throws never reaches the program (the
// browser reports it). The device's own events are named alike:
// `quindorawait` and `quindoracursor` (backends/browser/web_device.js).

const QuindoraPageEvents = {
  quindora_page_event: function (json) {
    document.dispatchEvent(new CustomEvent('quindora', {detail: JSON.parse(UTF8ToString(json))}));
  },
  // A run's start or stop asked for during a step of the program is done
  // after it, at the page's next turn.
  quindora_page_after_step: function () {
    setTimeout(() => _quindora_after_step(), 0);
  }
};

mergeInto(LibraryManager.library, QuindoraPageEvents);
