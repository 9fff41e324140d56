// The try pane: the tutor itself (the program's wasm, the same run as the
// site's page: quindora_run_stop then quindora_run_start) on the text being
// written, in a canvas under the editor. A course with problems starts no
// run. The pane may type the tutor's own opening for the teacher (a key
// for the credits, Enter at the ENTER screen, the chosen frame's number and
// Enter), as keys given to the device's text box, the way the learner's keys
// come. The tutor has keys only while its box has the focus; Tab leaves it
// as anywhere on the page (the tutor never sees Tab), and LEAVE_KEY takes
// the teacher back to the text: Esc is the tutor's (it clears the line).
const tryPane = (() => {
  const LEAVE_KEY = {key: 'Enter', ctrlKey: true};
  const element = (id) => document.getElementById(id);
  const box = element('try-box');
  const keys = element('try-keys');
  const frame = element('try-frame');
  const opening = element('try-opening');
  const status = element('try-status');
  let frames = 0;
  // The opening still to type for the run the button started: the phase
  // the tutor is in, the frame's number; null once typed or not asked for.
  let typing = null;
  // The text the tutor runs now; null while it runs none.
  let tried = null;
  // Whether the canvas holds a picture of some run (the last one's, once it is over).
  let drawn = false;

  const say = (text, alert) => {
    status.textContent = text;
    status.setAttribute('role', alert ? 'alert' : 'status');
  };

  const isLeaveKey = (event) => event.key === LEAVE_KEY.key && event.ctrlKey === LEAVE_KEY.ctrlKey &&
    !event.altKey && !event.metaKey && !event.shiftKey;

  // A key, or text, given to the tutor's box as the browser gives them.
  const press = (key) => {
    keys.dispatchEvent(new KeyboardEvent('keydown', {key, code: key, bubbles: true, cancelable: true}));
    keys.dispatchEvent(new KeyboardEvent('keyup', {key, code: key, bubbles: true, cancelable: true}));
  };
  const typeText = (text) => {
    keys.setRangeText(text, keys.selectionStart, keys.selectionEnd, 'end');
    keys.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: text, bubbles: true}));
  };

  // The next step of the opening, once the tutor waits in PHASE.
  const typeFor = (phase) => {
    if (!typing) return;
    if (phase === 'credits' || phase === 'enter') {
      press('Enter');
    } else if (phase === 'start') {
      const number = typing.frame;
      typing = null;
      typeText(String(number));
      press('Enter');
    } else {
      typing = null;
    }
  };

  const onTutorEvent = (event) => {
    const detail = event.detail;
    if (detail.type === 'phase' && typing) typing.phase = detail.phase;
    if (detail.type === 'panel') {
      say('O curso terminou: o Quindora mostra o painel de resultados. Nele, R recomeça o curso e A termina o ' +
          'Quindora.', false);
    }
    if (detail.type === 'restart') say('O Quindora recomeçou o curso: ele recebe as suas teclas.', false);
    if (detail.type === 'ended') {
      typing = null;
      tried = null;
      keys.tabIndex = -1;
      say('O Quindora terminou. Aperte “Experimentar o curso” para começar de novo.', false);
      // The device has let its box go: the keyboard goes on from the button.
      if (document.activeElement === keys || document.activeElement === document.body) element('try-start').focus();
    }
  };

  // The tutor waits (for a key or for time): its step is over, and a key
  // given now is read from its queue. Given at the page's next turn, not
  // inside the program's own call.
  const onWait = () => {
    if (!typing || !typing.phase) return;
    const phase = typing.phase;
    typing.phase = null;
    setTimeout(() => typeFor(phase), 0);
  };

  const start = () => {
    const result = JSON.parse(checker.check(editor.text.value));
    checked(result);
    if (!result.summary) {
      const faults = result.problems.filter((p) => !p.warning).length;
      // The picture left from a run before is greyed, and said to be old.
      const old = drawn ? ' A imagem abaixo, em cinza, é do Quindora de antes.' : '';
      box.classList.toggle('old', drawn);
      say((faults === 1
        ? 'O curso tem 1 problema e não pode começar: corrija-o na lista “Problemas”'
        : `O curso tem ${faults} problemas e não pode começar: corrija-os na lista “Problemas”`) +
          ', ao lado do texto, e aperte “Experimentar o curso” de novo.' + old, true);
      return;
    }
    const chosen = Number(frame.value);
    if (!Number.isInteger(chosen) || chosen < 1 || chosen > frames) {
      say(`Escolha uma pergunta de 1 a ${frames} para começar.`, true);
      frame.focus();
      return;
    }
    Module.quindoraCourse = {name: 'oficina.curso', bytes: new TextEncoder().encode(editor.text.value)};
    typing = opening.checked ? null : {phase: null, frame: chosen};
    tried = editor.text.value;
    drawn = true;
    box.classList.remove('old');
    keys.tabIndex = 0;
    Module._quindora_run_stop();
    Module._quindora_run_start();
    say(opening.checked
      ? 'O Quindora começou pela abertura: ele está em foco e recebe as suas teclas.'
      : `O Quindora começou na pergunta ${chosen}: ele está em foco e recebe as suas teclas.`, false);
    box.scrollIntoView({block: 'nearest'});
  };

  // The checker's answer for the text as it stands: how many main frames
  // there are to start at.
  const checked = (result) => {
    frames = result.summary ? result.summary.frames : 0;
    if (frames > 0) frame.max = String(frames);
    if (tried !== null && tried !== editor.text.value) {
      tried = null;
      say('O texto mudou: o Quindora ainda roda o texto de antes. Aperte “Experimentar o curso” para ver as mudanças.',
          false);
    }
  };

  const listen = () => {
    Module.quindoraDevice = {
      canvas: element('try-screen'),
      keys,
      reader: element('try-reader'),
      area: box,
      // A tap on the pane only gives it the focus.
      tapKey: () => '',
      guide: () => ''
    };
    document.addEventListener('quindora', onTutorEvent);
    box.addEventListener('quindorawait', onWait);
    // Before the device's own listener on the box.
    box.addEventListener('keydown', (event) => {
      if (event.target !== keys || !isLeaveKey(event)) return;
      event.preventDefault();
      event.stopPropagation();
      editor.text.focus();
    }, true);
    // Tab passes the box by until a run has it.
    keys.tabIndex = -1;
    const button = element('try-start');
    button.disabled = true;
    checker.whenReady(() => {
      button.disabled = false;
    });
    button.addEventListener('click', () => checker.whenReady(start));
    // At Enter's press, as the problems' buttons: the keys after it are the tutor's.
    button.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
      event.preventDefault();
      checker.whenReady(start);
    });
  };

  return {listen, checked};
})();
