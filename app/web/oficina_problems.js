// The checker's answer on the page: the summary line and the list of
// problems, each a button that takes the caret to its line. The list is
// rebuilt only when the answer changes.
const problems = (() => {
  const summary = document.getElementById('summary');
  const list = document.getElementById('problems');
  let shown = null;
  let title = '';

  const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

  const item = (problem) => {
    const li = document.createElement('li');
    if (problem.warning) li.className = 'warning';
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.line = problem.line;
    button.dataset.column = problem.column;
    const where = document.createElement('span');
    where.className = 'where';
    where.textContent = `${problem.warning ? 'Aviso, linha' : 'Linha'} ${problem.line}, coluna ${problem.column}:`;
    button.append(where, ' ', problem.message);
    button.addEventListener('click', () => editor.goTo(problem.line, problem.column));
    // At the key's press, not its release: the caret is on the line as the key goes down.
    button.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      editor.goTo(problem.line, problem.column);
    });
    li.append(button);
    return li;
  };

  const show = (answer) => {
    if (answer === shown) return;
    shown = answer;
    const result = JSON.parse(answer);
    title = result.title;
    const faults = result.problems.filter((p) => !p.warning).length;
    const warnings = result.problems.length - faults;
    if (result.summary) {
      const s = result.summary;
      summary.textContent = `O curso está certo: ${plural(s.frames, 'pergunta principal', 'perguntas principais')}, ` +
        `${plural(s.followUps, 'reforço', 'reforços')} e ${plural(s.blanks, 'lacuna', 'lacunas')}` +
        (warnings ? `; ${plural(warnings, 'aviso', 'avisos')} abaixo.` : '.');
    } else {
      summary.textContent = `O curso tem ${plural(faults, 'problema', 'problemas')}` +
        (warnings ? ` e ${plural(warnings, 'aviso', 'avisos')}` : '') +
        `. ${faults === 1 ? 'Corrija-o' : 'Corrija cada um'}; a contagem das perguntas aparece quando o curso ` +
        'estiver certo.';
    }
    list.replaceChildren(...result.problems.map(item));
  };

  return {show, title: () => title};
})();
