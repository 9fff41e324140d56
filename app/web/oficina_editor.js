// The course's text box with its line numbers, and the way to one of its
// lines (where a problem is). The numbers are rewritten only when the
// count of lines changes. Lines do not wrap (a wrapped line would part
// from its number): a long one scrolls sideways while it is edited, and
// the box goes back to the lines' starts when the teacher leaves it.
const editor = (() => {
  const text = document.getElementById('text');
  const numbers = document.getElementById('numbers');
  let shownLines = 0;

  const lineCount = () => {
    let count = 1;
    for (let at = text.value.indexOf('\n'); at !== -1; at = text.value.indexOf('\n', at + 1)) count += 1;
    return count;
  };

  const number = () => {
    const count = lineCount();
    if (count !== shownLines) {
      shownLines = count;
      let lines = '';
      for (let n = 1; n <= count; n += 1) lines += n + '\n';
      // Room for the text box's own scroll bar at the bottom.
      numbers.textContent = lines + '\n\n';
    }
    numbers.scrollTop = text.scrollTop;
  };

  const lineHeight = () => parseFloat(getComputedStyle(text).lineHeight) || 20;

  // The caret at LINE and COLUMN (from 1, in characters), that line in view.
  const goTo = (line, column) => {
    const lines = text.value.split('\n');
    const row = Math.min(Math.max(line, 1), lines.length) - 1;
    let at = 0;
    for (let n = 0; n < row; n += 1) at += lines[n].length + 1;
    at += Array.from(lines[row]).slice(0, Math.max(column, 1) - 1).join('').length;
    text.focus();
    text.setSelectionRange(at, at);
    text.scrollTop = Math.max(0, row * lineHeight() - text.clientHeight / 3);
    number();
  };

  const set = (value) => {
    text.value = value;
    text.scrollTop = 0;
    text.scrollLeft = 0;
    number();
  };

  text.addEventListener('scroll', () => {
    numbers.scrollTop = text.scrollTop;
  });
  // At the page's next turn: Firefox brings the caret back into view as it blurs.
  text.addEventListener('blur', () => setTimeout(() => {
    if (document.activeElement !== text) text.scrollLeft = 0;
  }, 0));

  return {text, number, goTo, set};
})();
