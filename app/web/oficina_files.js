// Where the text comes from and goes to: the short model, the two example
// courses, a .curso file picked or dropped, the download of the text as a
// .curso file. Each change of the whole text can be undone once.
const files = (() => {
  const MODEL = 'Curso Quindora\n\n' +
    'Disciplina: O título do curso\n' +
    'Professor: O seu nome\n\n' +
    'Escreva aqui a primeira pergunta. A palavra que o aluno deve digitar\n' +
    'fica entre colchetes: [lacuna].\n\n' +
    'Uma linha vazia separa uma pergunta da outra. Uma resposta alternativa\n' +
    'vem depois da barra, dentro dos colchetes: [resposta/alternativa].\n';
  // The guide's example course and the shipped one, as the build read
  // them: {name, text} each.
  const EXAMPLES = @EXAMPLES@;
  // As the program: a larger file is no course.
  const LIMIT = 1024 * 1024;

  const replaced = document.getElementById('replaced');
  const replacedText = document.getElementById('replaced-text');
  let before = null;
  // The name of the file the text came from (picked, dropped or an example), or null.
  let name = null;
  let nameBefore = null;

  let changed = () => {};

  const replace = (value, what, from = null) => {
    const old = editor.text.value;
    nameBefore = name;
    name = from;
    if (old !== value && old.trim() !== '') {
      before = old;
      replacedText.textContent = what;
      replaced.hidden = false;
    } else {
      replaced.hidden = true;
    }
    editor.set(value);
    changed();
  };

  // A file in UTF-8, or else in Windows-1252 (an old Notepad's "ANSI"),
  // which the page says it read so; the text is UTF-8 from then on.
  const open = async (file) => {
    if (!file) return;
    if (file.size > LIMIT) {
      before = null;
      replacedText.textContent = `O arquivo ${file.name} tem mais de 1 MB, o máximo de um curso: ele não foi aberto.`;
      replaced.hidden = false;
      document.getElementById('undo').hidden = true;
      return;
    }
    const bytes = await file.arrayBuffer();
    let text;
    let note = '';
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch (error) {
      text = new TextDecoder('windows-1252').decode(bytes);
      note = ' Ele não estava em UTF-8 e foi lido como Windows-1252 ("ANSI"); o arquivo baixado daqui sai em UTF-8.';
    }
    document.getElementById('undo').hidden = false;
    replace(text.replace(/\r\n?/g, '\n'), `O texto anterior foi trocado pelo arquivo ${file.name}.${note}`,
            file.name);
  };

  const plain = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
    .replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');

  // The course file's name: the file's the text came from, else one from
  // the course's title; plain letters, digits and dashes either way.
  const fileName = () => (plain(name ? name.replace(/\.[^.]*$/, '') : '') || plain(problems.title()) || 'curso') +
    '.curso';

  const save = (blob, fileName) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    // The browser has taken the file by then.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };

  const download = () => save(new Blob([editor.text.value], {type: 'text/plain;charset=utf-8'}), fileName());

  const start = (onChange) => {
    changed = onChange;
    const pick = document.getElementById('pick');
    const button = (id, then) => document.getElementById(id).addEventListener('click', then);
    const offer = (value, what, from = null) => {
      document.getElementById('undo').hidden = false;
      replace(value, what, from);
    };
    button('template', () => offer(MODEL, 'O texto anterior foi trocado pelo modelo.'));
    button('example', () => offer(EXAMPLES.example.text, 'O texto anterior foi trocado pelo exemplo do ciclo da água.',
                                  EXAMPLES.example.name));
    button('shipped', () => offer(EXAMPLES.shipped.text, 'O texto anterior foi trocado pelo curso do reflexo.',
                                  EXAMPLES.shipped.name));
    button('clear', () => offer('', 'O texto foi apagado.'));
    button('open', () => pick.click());
    button('download', download);
    button('undo', () => {
      if (before === null) return;
      const value = before;
      before = null;
      name = nameBefore;
      replaced.hidden = true;
      editor.set(value);
      changed();
      editor.text.focus();
    });
    pick.addEventListener('change', () => {
      open(pick.files[0]);
      pick.value = '';
    });
    const box = document.getElementById('editor');
    box.addEventListener('dragover', (event) => {
      event.preventDefault();
      box.classList.add('dropping');
    });
    box.addEventListener('dragleave', () => box.classList.remove('dropping'));
    box.addEventListener('drop', (event) => {
      event.preventDefault();
      box.classList.remove('dropping');
      open(event.dataTransfer.files[0]);
    });
  };

  return {MODEL, start, fileName, save};
})();
