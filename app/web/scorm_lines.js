// What the SCORM client says on the page, outside the picture: where the
// learner stopped, the end's words, and that nothing is recorded.

const END_LINE = 'Para continuar ou começar uma nova tentativa, saia da atividade e abra o Quindora de novo pela página da disciplina.';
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

// The client's lines outside the picture, in the page's own elements:
// where the learner stopped (RESUME, kept in view and read after the
// screen's text by the page), and that nothing is recorded (UNRECORDED,
// also said at once in a live region of its own, since it may come
// while the screen says nothing new). The end's words are the page's
// #ended-course, which the ended page shows inside a platform.
function platformLines(resume, unrecorded) {
  const ending = document.getElementById('ended-course');
  if (ending) ending.textContent = END_LINE;
  const reader = document.createElement('div');
  reader.className = 'unseen';
  reader.setAttribute('aria-live', 'polite');
  (unrecorded && unrecorded.parentNode ? unrecorded.parentNode : document.body).appendChild(reader);
  const show = (line, text) => {
    if (!line || line.textContent === text) return false;
    line.textContent = text;
    line.hidden = !text;
    return true;
  };
  return {
    say(text) {
      show(resume, text);
    },
    showUnrecorded(shown) {
      // Written only when changed: a screen reader may say it again.
      if (show(unrecorded, shown ? UNRECORDED_LINE : '')) reader.textContent = shown ? UNRECORDED_LINE : '';
    }
  };
}
