// What the SCORM client says on the page, outside the picture: where the
// learner stopped, the end's words, and that nothing is recorded.

const END_LINE = 'Para continuar ou fazer uma nova tentativa, volte à página do curso.';
const UNRECORDED_LINE = 'As suas respostas não estão sendo registradas na plataforma; avise o professor.';

// Where the learner stopped, as a number start selection takes, and the
// first frame still unanswered where that is another.
function resumeLine(asked, first, any) {
  if (!any) return '';
  const number = (id) => String(parseInt(id, 10));
  const words = [];
  if (asked) words.push(`Você parou na pergunta ${asked}; digite ${number(asked)}.`);
  if (first && first !== asked) {
    const typed = /[a-z]$/.test(first) ? `; digite ${number(first)}` : '';
    words.push(`A primeira ainda sem resposta é a ${first}${typed}.`);
  }
  return words.join(' ');
}

// The client's lines outside the picture: where the learner stopped, or
// the end's (#platform-note, made here), and that nothing is recorded
// (UNRECORDED, the page's); both in one live region of their own.
function platformLines(unrecorded) {
  const note = document.createElement('p');
  note.id = 'platform-note';
  note.className = 'notice';
  note.hidden = true;
  const reader = document.createElement('div');
  reader.id = 'platform-reader';
  reader.className = 'unseen';
  reader.setAttribute('aria-live', 'polite');
  const end = document.getElementById('ended');
  if (end && end.parentNode) end.parentNode.insertBefore(note, end.nextSibling);
  else document.body.appendChild(note);
  document.body.appendChild(reader);
  const show = (line, text) => {
    if (!line || line.textContent === text) return;
    line.textContent = text;
    line.hidden = !text;
  };
  const read = () => {
    const text = [note.textContent, unrecorded ? unrecorded.textContent : ''].filter(Boolean).join(' ');
    // Written only when changed: a screen reader may say it again.
    if (reader.textContent !== text) reader.textContent = text;
  };
  return {
    say(text) {
      show(note, text);
      read();
    },
    showUnrecorded(shown) {
      show(unrecorded, shown ? UNRECORDED_LINE : '');
      read();
    }
  };
}
