// Where the text comes from and goes to: the short model, the two example
// courses, a .curso file picked or dropped, the download of the text as a
// .curso file. Each change of the whole text can be undone, the last first.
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
  const undoButton = document.getElementById('undo');
  const undoHint = document.getElementById('undo-hint');
  // The texts each whole-text change replaced, {value, name}, the last on
  // top: in memory only (the stored text is the one in the box).
  const undone = [];
  // The name of the file the text came from (picked, dropped or an example), or null.
  let name = null;

  let changed = () => {};

  // WHAT said above the box; "Desfazer" beside it while there is a text to go back to.
  const tell = (what, undoable) => {
    replacedText.textContent = what;
    undoButton.hidden = undoHint.hidden = !(undoable && undone.length);
    replaced.hidden = false;
  };

  // An empty text is not kept for undoing: "Apagar o texto" and then an
  // example still go back to the text before the clearing.
  const replace = (value, what, from = null) => {
    const old = editor.text.value;
    if (old !== value && old.trim() !== '') undone.push({value: old, name});
    name = from;
    if (undone.length) tell(what, true);
    else replaced.hidden = true;
    editor.set(value);
    changed();
  };

  const undo = () => {
    const last = undone.pop();
    if (!last) return;
    name = last.name;
    editor.set(last.value);
    changed();
    if (undone.length) tell('O texto anterior voltou.', true);
    else replaced.hidden = true;
    editor.text.focus();
  };

  // A file in UTF-8, or else in Windows-1252 (an old Notepad's "ANSI"),
  // which the page says it read so; the text is UTF-8 from then on.
  const open = async (file) => {
    if (!file) return;
    if (file.size > LIMIT) {
      tell(`O arquivo ${file.name} tem mais de 1 MB, o máximo de um curso: ele não foi aberto.`, false);
      return;
    }
    const bytes = await file.arrayBuffer();
    let text;
    let note = '';
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch (error) {
      text = new TextDecoder('windows-1252').decode(bytes);
      note = ' Ele não estava em UTF-8 e foi lido como Windows-1252 (“ANSI”); o arquivo baixado daqui sai em UTF-8.';
    }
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

  // The text as a .curso file, whether the course is sound or not: its name.
  const download = () => {
    const named = fileName();
    save(new Blob([editor.text.value], {type: 'text/plain;charset=utf-8'}), named);
    return named;
  };

  const start = (onChange) => {
    changed = onChange;
    const pick = document.getElementById('pick');
    const button = (id, then) => document.getElementById(id).addEventListener('click', then);
    // A button whose text is in the box already changes nothing, and says so.
    const offer = (value, what, there, from = null) => {
      if (editor.text.value === value) tell(there, true);
      else replace(value, what, from);
    };
    button('template', () => offer(MODEL, 'O texto anterior foi trocado pelo modelo.', 'O modelo já está na caixa.'));
    button('example', () => offer(EXAMPLES.example.text, 'O texto anterior foi trocado pelo exemplo do ciclo da água.',
                                  'O exemplo do ciclo da água já está na caixa.', EXAMPLES.example.name));
    button('shipped', () => offer(EXAMPLES.shipped.text, 'O texto anterior foi trocado pelo curso do reflexo.',
                                  'O curso do reflexo já está na caixa.', EXAMPLES.shipped.name));
    button('clear', () => offer('', 'O texto foi apagado.', 'A caixa já está vazia.'));
    button('open', () => pick.click());
    button('undo', undo);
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

  return {MODEL, start, fileName, save, download};
})();
