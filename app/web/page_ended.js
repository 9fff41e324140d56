// The ended page: once the run has ended (the tutor's `ended` event), the
// page says so below the last screen, with the last score panel's counts,
// and offers to start again: "Começar de novo" stops the run and starts a
// new one in the same page (the program's _quindora_run_stop and
// _quindora_run_start). In a learning platform (body's data-platform,
// set by its client) it sends the learner back to the course page instead,
// in the words of #ended-course, which that client may change. Keys are
// taken again once every key is up and a second has passed: a key of the
// last reply (its Enter, say) never presses a button; nor does a click
// begun before the end (the one a phone makes after the tap that ended the
// run would land on what the ended page put under the finger).
const ended = (() => {
  let counts = null;     // the last score panel's {framesPassed, wrongReplies}
  let endedAt = -1;      // when the run ended; -1 while it runs
  let armed = false;
  let held = new Set();  // the keys down now, by code
  let pressedAt = -1;    // when the pointer of the click to come went down; -1 for none

  const element = (id) => document.getElementById(id);
  const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

  const say = () => {
    const text = counts ? `No último painel de resultados: ${plural(counts.framesPassed, 'pergunta', 'perguntas')} e ` +
                          `${plural(counts.wrongReplies, 'erro', 'erros')}.` : '';
    const line = element('ended-counts');
    line.textContent = text;
    line.hidden = !text;
    const platform = document.body.dataset.platform === 'scorm';
    element('ended-again').hidden = platform;
    element('ended-course').hidden = !platform;
    element('reader').textContent = [element('ended-title').textContent, text,
                                     platform ? element('ended-course').textContent : ''].filter(Boolean).join('\n');
  };

  const arm = () => {
    if (armed || endedAt < 0 || held.size > 0 || performance.now() - endedAt < 1000) return;
    armed = true;
    document.body.dataset.ended = 'armed';
  };

  const armLater = () => {
    const left = endedAt + 1000 - performance.now();
    setTimeout(() => (performance.now() - endedAt < 1000 ? armLater() : arm()), Math.max(0, left) + 5);
  };

  const end = () => {
    endedAt = performance.now();
    document.body.dataset.program = 'ended';
    titles.ended();
    element('ended').hidden = false;
    say();
    layout.place();
    element('ended').focus({preventScroll: true});
    armLater();
  };

  const again = () => {
    Module._quindora_run_stop();
    counts = null;
    endedAt = -1;
    armed = false;
    delete document.body.dataset.ended;
    element('ended').hidden = true;
    layout.place();
    Module._quindora_run_start();
  };

  const onTutorEvent = (event) => {
    const detail = event.detail;
    if (detail.type === 'panel') counts = {framesPassed: detail.framesPassed, wrongReplies: detail.wrongReplies};
    else if (detail.type === 'restart') counts = null;
    else if (detail.type === 'ended' && endedAt < 0) end();
  };

  // Until the keys are taken again they reach nothing.
  const guard = (event) => {
    if (endedAt >= 0 && !armed) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  };
  const keyName = (event) => event.code || event.key || 'Unidentified';
  // A click of the keyboard's (Enter on a link) follows a key, not a pointer.
  const guardClick = (event) => {
    const early = endedAt >= 0 && pressedAt >= 0 && pressedAt < endedAt;
    pressedAt = -1;
    if (early) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  };

  const start = () => {
    document.addEventListener('quindora', onTutorEvent);
    element('again').addEventListener('click', again);
    window.addEventListener('keydown', (event) => {
      pressedAt = -1;
      held.add(keyName(event));
      guard(event);
    }, true);
    window.addEventListener('keypress', guard, true);
    window.addEventListener('pointerdown', () => { pressedAt = performance.now(); }, true);
    window.addEventListener('click', guardClick, true);
    window.addEventListener('keyup', (event) => {
      held.delete(keyName(event));
      guard(event);
      arm();
    }, true);
    // Keys released elsewhere are never told.
    window.addEventListener('blur', () => {
      held = new Set();
      arm();
    });
  };

  return {start, again};
})();
