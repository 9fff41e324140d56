// The course: every run is on a course file the program reads (the
// program's quindora_run_start reads Module.quindoraCourse). The site
// fetches its own course from its folder, or the one `?curso=NAME` names
// (a plain file name there, ".curso" added when missing); the single file
// holds its course as data. A course file picked ("Abrir outro curso…", on
// the ended page and beside a course's problems) or dropped on the page
// starts a new run on it. A course with problems starts none: the page
// lists them, in Portuguese, with their lines. In a learning platform
// (body's data-platform) nothing is picked or dropped: one attempt's
// record is one course's. A sound course's warnings (a file read as
// Windows-1252) are a status note under the program, until another course
// is opened: the run goes on.
const course = (() => {
  // {name, and in the single file its text or its bytes in base64 (data)},
  // from make_site.py.
  const BUILT = @COURSE@;
  // As the program's reader refuses it (kCourseFileLimit).
  const LIMIT = 1024 * 1024;
  let ready = false;    // the program can start a run
  let started = false;  // a run was asked for once
  let picked = false;   // a course was picked or dropped: the built one no longer counts
  let problems = null;
  let note = null;
  let input = null;

  const element = (id) => document.getElementById(id);
  const inPlatform = () => document.body.dataset.platform === 'scorm';

  const begin = () => {
    if (!ready || !Module.quindoraCourse) return;
    if (started) {
      ended.again();
    } else {
      started = true;
      Module._quindora_run_start();
    }
  };

  // The note of the course's warnings, LINES, or none; the canvas takes
  // the room it leaves.
  const warn = (lines) => {
    if (!lines.length && (!note || !note.hasChildNodes())) return;
    makeElements();
    note.replaceChildren(...lines.map((text) => {
      const line = document.createElement('p');
      line.className = 'line';
      line.textContent = text;
      return line;
    }));
    layout.place();
  };

  const use = (name, bytes) => {
    warn([]);
    Module.quindoraCourse = {name, bytes};
    begin();
  };

  // The box that says what is wrong, with the course's name, and a way to
  // open another.
  const show = (heading, lines) => {
    makeElements();
    warn([]);
    problems.querySelector('h1').textContent = heading;
    const list = problems.querySelector('ul');
    list.replaceChildren(...lines.map((text) => {
      const item = document.createElement('li');
      item.textContent = text;
      return item;
    }));
    problems.querySelector('.course-open').hidden = inPlatform();
    problems.hidden = false;
    document.body.dataset.program = 'problems';
    problems.focus({preventScroll: true});
  };

  const where = (problem) => {
    if (problem.line < 1) return '';
    return problem.column > 0 ? `Linha ${problem.line}, coluna ${problem.column}: ` : `Linha ${problem.line}: `;
  };

  const onTutorEvent = (event) => {
    const detail = event.detail;
    if (detail.type !== 'course') return;
    const name = (Module.quindoraCourse || {}).name || '';
    if (detail.sound) {
      if (problems) problems.hidden = true;
      warn(detail.problems.filter((problem) => problem.warning).map((problem) => where(problem) + problem.message));
      return;
    }
    if (detail.tooLarge) {
      show(`O arquivo “${name}” não é um curso`, ['Ele é grande demais para um arquivo de curso (mais de 1 MB).']);
      return;
    }
    show(`O curso “${name}” tem problemas e não pode começar`,
         detail.problems.filter((problem) => !problem.warning)
           .map((problem) => where(problem) + problem.message)
           .concat(['Corrija-os no arquivo e abra-o de novo.']));
  };

  const openFile = async (file) => {
    if (!file || inPlatform()) return;
    picked = true;
    if (file.size > LIMIT) {
      Module.quindoraCourse = null;
      show(`O arquivo “${file.name}” não é um curso`, ['Ele é grande demais para um arquivo de curso (mais de 1 MB).']);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      show(`Não foi possível ler o arquivo “${file.name}”`, ['Confira se ele ainda está lá e tente de novo.']);
      return;
    }
    use(file.name, bytes);
  };

  // A course file fetched: the response's status, and its bytes when it
  // is ok.
  const fetched = async (name) => {
    const response = await fetch(encodeURIComponent(name), {credentials: 'same-origin'});
    return {status: response.status, bytes: response.ok ? await response.arrayBuffer() : null};
  };

  // The site's course from its own folder; the built one is on its way
  // since the page's head (page_early.js).
  const fetchCourse = async (name) => {
    let bytes;
    let why = 'o servidor não respondeu';
    const early = Module.quindoraCourseFetch;
    try {
      const got = await (early && early.name === name ? early.fetched : fetched(name));
      if (!got.bytes) {
        why = `o servidor respondeu ${got.status}`;
        throw new Error(why);
      }
      bytes = new Uint8Array(got.bytes);
    } catch (error) {
      if (!picked) {
        show(`Não foi possível carregar o curso “${name}”`,
             [`O arquivo precisa estar na mesma pasta do Quindora no servidor (${why}).`]);
      }
      return;
    }
    if (!picked) use(name, bytes);
  };

  // ?curso=NAME: a plain file name in the site's folder, nothing more.
  const askedName = () => {
    const asked = new URLSearchParams(window.location.search).get('curso');
    if (asked === null) return null;
    const name = /\.curso$/i.test(asked) ? asked : `${asked}.curso`;
    return /^[^/\\]+$/.test(asked) && !/^\.+$/.test(asked) ? name : '';
  };

  const openButton = () => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'course-open';
    button.textContent = 'Abrir outro curso…';
    button.addEventListener('click', () => input.click());
    return button;
  };

  // Made once the first picture is up, or when first needed.
  const makeElements = () => {
    if (input) return;
    input = document.createElement('input');
    input.type = 'file';
    input.accept = '.curso';
    input.hidden = true;
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = '';
      openFile(file);
    });
    document.body.appendChild(input);
    problems = document.createElement('section');
    problems.id = 'course-problems';
    problems.className = 'page-message';
    problems.tabIndex = -1;
    problems.setAttribute('role', 'alert');
    problems.hidden = true;
    problems.append(document.createElement('h1'), document.createElement('ul'), openButton());
    document.body.appendChild(problems);
    // In the tree from the start, empty, so that what comes in is said.
    note = document.createElement('div');
    note.id = 'course-note';
    note.setAttribute('role', 'status');
    element('lines').appendChild(note);
    // Beside the guide's link, on its line: the ended page keeps its
    // height, and Tab reaches the two it had first. A platform's page
    // shows none (page.css).
    const open = openButton();
    open.id = 'ended-open';
    element('ended-guide').append(' ', open);
  };

  const start = () => {
    afterFirstPicture(makeElements);
    document.addEventListener('quindora', onTutorEvent);
    document.addEventListener('quindoraready', () => {
      ready = true;
      begin();
    });
    // A file dragged over the page may be dropped; nothing else is taken.
    const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = inPlatform() ? 'none' : 'copy';
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      openFile(event.dataTransfer.files[0]);
    });
    if (typeof BUILT.text === 'string') {
      use(BUILT.name, new TextEncoder().encode(BUILT.text));
    } else if (BUILT.data) {
      use(BUILT.name, Uint8Array.from(atob(BUILT.data), (c) => c.charCodeAt(0)));
    } else {
      const asked = document.documentElement.dataset.edition === 'site' ? askedName() : null;
      if (asked === '') {
        show('Este endereço não nomeia um curso',
             ['Depois de ?curso= vem só o nome de um arquivo de curso da pasta do Quindora, sem “/”.']);
      } else {
        fetchCourse(asked || BUILT.name);
      }
    }
  };

  return {start};
})();
