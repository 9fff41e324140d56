// The course taken to the class: its single HTML file (for a pen drive or
// a shared folder) and its SCORM 1.2 package (for Moodle), made here by
// learner_forms.js from the learner's template and the program's own
// reading of the text: the same bytes as `make web COURSE=` makes of the
// course file downloaded beside them. Nothing is sent anywhere; the site
// fetches the template, one of its own files, only once one is asked for.
const takeAway = (() => {
  // In the site, {url} of the template (with the wasm's data); in the
  // single file, the template itself, filled with the page's own wasm
  // (deflated, as page_early.js was given it).
  const LEARNER = @LEARNER_TEMPLATE@;
  const status = document.getElementById('take-status');
  let template = null;
  // Each click's word replaces the last's: a slower, earlier one says nothing.
  let clicks = 0;

  // In a live region there from the start, so that each word is read out.
  const say = (text) => {
    status.textContent = text;
  };

  const loadTemplate = async () => {
    if (template) return template;
    if (!LEARNER.url) {
      template = {template: LEARNER, wasm: Module.quindoraDeflatedWasm};
      return template;
    }
    const response = await fetch(LEARNER.url, {credentials: 'same-origin'});
    if (!response.ok) throw new Error(`the server answered ${response.status}`);
    const whole = await response.json();
    template = {template: whole, wasm: whole.wasm};
    return template;
  };

  // The checker's answer for the text as it is now: its course ({title,
  // frames, labels}) is null while the text has problems.
  const reading = () => new Promise((then) => {
    checker.whenReady(() => then(JSON.parse(checker.check(editor.text.value))));
  });

  const take = async (what) => {
    const click = ++clicks;
    const tell = (text) => {
      if (click === clicks) status.textContent = text;
    };
    const text = editor.text.value;
    const answer = await reading();
    const data = answer.course;
    if (!data) {
      const faults = answer.problems.filter((p) => !p.warning).length;
      tell(faults === 1
        ? 'O curso ainda tem 1 problema (veja a lista acima): corrija-o e aperte o botão de novo.'
        : `O curso ainda tem ${faults} problemas (veja a lista acima): corrija-os e aperte o botão de novo.`);
      return;
    }
    tell('Preparando o arquivo…');
    let made;
    try {
      const {template: learner, wasm} = await loadTemplate();
      made = learnerForms.make(learner, wasm, {name: files.fileName(), bytes: new TextEncoder().encode(text)},
                               data, null);
    } catch (error) {
      tell('Não foi possível preparar o arquivo: uma parte da oficina não chegou do servidor. ' +
          'Verifique a conexão e tente de novo.');
      return;
    }
    const stem = files.fileName().replace(/\.curso$/, '');
    if (what === 'single') {
      files.save(new Blob([made.single], {type: 'text/html;charset=utf-8'}), `${stem}.html`);
      tell(`Pronto: ${stem}.html, para abrir no navegador, de um pendrive ou de uma pasta.`);
    } else {
      files.save(new Blob([made.package], {type: 'application/zip'}), `${stem}-scorm.zip`);
      tell(`Pronto: ${stem}-scorm.zip, para adicionar ao Moodle como pacote SCORM.`);
    }
  };

  const start = () => {
    document.getElementById('download').addEventListener('click', () => {
      clicks += 1;
      say(`Pronto: ${files.download()}, o texto do curso, para guardar e abrir de novo nesta oficina.`);
    });
    document.getElementById('download-single').addEventListener('click', () => take('single'));
    document.getElementById('download-package').addEventListener('click', () => take('package'));
  };

  return {start};
})();
