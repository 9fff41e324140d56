"""The teacher's workshop (oficina.html) on a course file of 1,000 lines,
in headless Chromium: keys typed at the file's end one at a time, each
once the check after the one before is on the page.

Two figures, the longest over the keys: how long after a key its problems
are on the page (the pause the page waits for the keys to stop, then the
check and its list), and how long a key can wait: its own handling plus
the longest check, which a key pressed during one waits for.
"""

import json

import devtools

LINES = 1000
KEYS = 40
DEADLINE = 30.0

# The times the page's own code takes, seen from outside it: a key from
# its keydown (the event's time stamp) to the end of its input handlers,
# the last of which is this one; a check from the text kept (the first
# thing a check does) to the end of its task, once the list is drawn.
_INSTRUMENT = """(() => {
  const text = document.getElementById('text');
  window.bench = {keys: [], checks: []};
  let pressed = 0;
  let started = 0;
  text.addEventListener('keydown', (e) => { pressed = e.timeStamp; }, true);
  text.addEventListener('input', () => { window.bench.keys.push({pressed, took: performance.now() - pressed}); });
  const keep = Storage.prototype.setItem;
  Storage.prototype.setItem = function (...args) { started = performance.now(); return keep.apply(this, args); };
  const check = Module._quindora_check_course;
  Module._quindora_check_course = (at, size) => {
    const answer = check(at, size);
    const from = started;
    queueMicrotask(() => window.bench.checks.push({from, done: performance.now()}));
    return answer;
  };
  text.focus();
  text.setSelectionRange(text.value.length, text.value.length);
  return true;
})()"""


def course_text():
    """LINES lines of a sound course: the heading and fields, then frames
    of three rows, every other one with two blanks and its follow-up's own
    text, the teacher's notes between them, and the 99th frame last."""
    lines = ["Curso Quindora", "", "Disciplina: Um curso longo", "Professor: Marta Nogueira", ""]
    frame = 0
    while frame < 98:
        frame += 1
        lines.append(f"# A pergunta {frame}: uma nota do professor, que o aluno não vê.")
        lines.append(f"Esta é a pergunta {frame} do curso, escrita em três linhas da tela,")
        if frame % 2:
            lines.append("com uma [lacuna] e mais uma [palavra] para o reforço, que diz")
            lines.append("outra coisa no seu próprio texto.")
            lines.append("Reforço a:")
            lines.append("O reforço tem o seu próprio texto e a sua [palavra].")
        else:
            lines.append("com uma só [lacuna], que o aluno responde")
            lines.append("antes de passar à pergunta seguinte.")
        lines.append("")
    while len(lines) < LINES - 1:
        lines.append("# uma nota do professor no fim do curso")
    lines.append("A última pergunta termina com a sua [lacuna]")
    return "\n".join(lines)


def measure(server):
    """(up to date ms, longest key wait ms), the longest of KEYS keys."""
    browser = devtools.Browser()
    try:
        browser.navigate(server.url("site/oficina.html"), timeout=DEADLINE)
        browser.wait_for("!document.getElementById('summary').textContent.startsWith('Carregando')",
                         timeout=DEADLINE, what="the workshop's checker")
        text = course_text()
        browser.evaluate(f"(() => {{ const t = document.getElementById('text'); t.value = {json.dumps(text)};"
                         " t.dispatchEvent(new Event('input')); return true; })()")
        # Its first check, which warms the wasm up as opening a file does, is not a key's.
        browser.wait_for("document.getElementById('summary').textContent.includes('99 perguntas')",
                         timeout=DEADLINE, what="the long course checked")
        browser.evaluate(_INSTRUMENT)
        for n in range(KEYS):
            # A letter of the last frame's text, then taken back: the course stays of 1,000 lines.
            browser.press("x" if n % 2 == 0 else "Backspace")
            browser.wait_for(f"window.bench.checks.length > {n} && window.bench.keys.length > {n}",
                             timeout=DEADLINE, what=f"the check after key {n + 1}")
        bench = browser.evaluate("window.bench")
    finally:
        browser.close()
    up_to_date = max(check["done"] - key["pressed"] for key, check in zip(bench["keys"], bench["checks"]))
    longest_check = max(check["done"] - check["from"] for check in bench["checks"])
    longest_key = max(key["took"] for key in bench["keys"])
    return up_to_date, longest_key + longest_check
