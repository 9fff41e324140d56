#!/usr/bin/env python3
"""The program's own lines in both languages: each case of the table runs
the real program under LANG=C and under LANG=pt_BR.UTF-8 and checks what it
writes outside its screens (standard error, or the answer to an option on
standard output) and its exit status.

    both_languages.py QUINDORA LOCPATH

LOCPATH holds the pt_BR.UTF-8 locale the tests generate. A reason the system
gives (SDL's, curses', the C library's) is matched as any text: it is the
system's, in the system's words. Exit status: 0 passed, 1 failed, 77 skipped.
"""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import termios
import time

DEADLINE = 60  # seconds: a bound on a failure, never a wait

ENGLISH = {"LANG": "C"}
PORTUGUESE = {"LANG": "pt_BR.UTF-8"}
# The settings that would decide over LANG are taken away.
OVERRIDING = ("LANGUAGE", "LC_ALL", "LC_MESSAGES")

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}
NO_WINDOW = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": "nonesuch"}

REASON = ".+"  # the system's own words

# (name, arguments, environment, standard input and output, stream read,
# exit status, the lines in English, the lines in Portuguese). The lines are
# regular expressions, each matching a whole line, in order; for the help
# (Among) they are the lines it must hold, in order, among others.
class Among(list):
    pass


CASES = [
    ("help", ["--help"], NO_DISPLAY, "pipes", "stdout", 0,
     Among([r"Usage: quindora \[OPTION\] \[COURSE\]", r"Options:",
      r"      --check COURSE  print every problem of the course file COURSE, each",
      r"      --help          display this help and exit",
      r"      --version       output version information and exit", r"Environment:",
      r"The keys are in the manual: man quindora"]),
     Among([r"Uso: quindora \[OPÇÃO\] \[CURSO\]", r"Opções:",
      r"      --check CURSO   mostra cada problema do arquivo de curso CURSO, como",
      r"      --help          mostra esta ajuda e sai",
      r"      --version       mostra a versão e sai", r"Ambiente:", r"As teclas estão no manual: man quindora"])),
    ("help_shortened", ["--he"], NO_DISPLAY, "pipes", "stdout", 0,
     Among([r"Usage: quindora \[OPTION\] \[COURSE\]"]), Among([r"Uso: quindora \[OPÇÃO\] \[CURSO\]"])),
    ("version", ["--version"], NO_DISPLAY, "pipes", "stdout", 0,
     [r"quindora 1\.0", r"Copyright \(C\) 2026 Quindora maintainers\.",
      r"Free software under the MIT licence: you may use, copy, change and",
      r"give it away\. There is NO WARRANTY, to the extent permitted by law\."],
     [r"quindora 1\.0", r"Copyright \(C\) 2026 Quindora maintainers\.",
      r"Software livre sob a licença MIT: pode ser usado, copiado, modificado e",
      r"distribuído\. NÃO HÁ GARANTIA, na medida permitida pela lei\."]),
    ("unknown_option", ["--sound=off"], NO_DISPLAY, "pipes", "stderr", 2,
     [r"quindora: unrecognized option '--sound=off'", r"Usage: quindora \[OPTION\] \[COURSE\]",
      r"Try 'quindora --help' for more information\."],
     [r"quindora: opção desconhecida '--sound=off'", r"Uso: quindora \[OPÇÃO\] \[CURSO\]",
      r"Tente 'quindora --help' para mais informações\."]),
    ("second_argument", ["a.curso", "b.curso"], NO_DISPLAY, "pipes", "stderr", 2,
     [r"quindora: unexpected argument 'b\.curso'", r"Usage: quindora \[OPTION\] \[COURSE\]",
      r"Try 'quindora --help' for more information\."],
     [r"quindora: argumento inesperado 'b\.curso'", r"Uso: quindora \[OPÇÃO\] \[CURSO\]",
      r"Tente 'quindora --help' para mais informações\."]),
    ("check_without_file", ["--check"], NO_DISPLAY, "pipes", "stderr", 2,
     [r"quindora: option '--check' requires an argument", r"Usage: quindora \[OPTION\] \[COURSE\]",
      r"Try 'quindora --help' for more information\."],
     [r"quindora: a opção '--check' precisa de um argumento", r"Uso: quindora \[OPÇÃO\] \[CURSO\]",
      r"Tente 'quindora --help' para mais informações\."]),
    ("help_with_argument", ["--help=x"], NO_DISPLAY, "pipes", "stderr", 2,
     [r"quindora: option '--help' doesn't allow an argument", r"Usage: quindora \[OPTION\] \[COURSE\]",
      r"Try 'quindora --help' for more information\."],
     [r"quindora: a opção '--help' não aceita argumento", r"Uso: quindora \[OPÇÃO\] \[CURSO\]",
      r"Tente 'quindora --help' para mais informações\."]),
    ("help_not_written", ["--help"], NO_DISPLAY, "full", "stderr", 1,
     [r"quindora: write error: " + REASON], [r"quindora: erro de escrita: " + REASON]),
    ("neither_there", [], NO_DISPLAY, "null", "stderr", 1,
     [r"quindora: neither a display nor a terminal is available: no graphical display \(neither DISPLAY "
      r"nor WAYLAND_DISPLAY is set\); standard input and output are not both a terminal"],
     [r"quindora: não há tela gráfica nem terminal disponível: nenhuma tela gráfica \(nem DISPLAY nem "
      r"WAYLAND_DISPLAY estão definidas\); a entrada e a saída padrão não são ambas um terminal"]),
    ("window_fails_no_terminal", [], NO_WINDOW, "null", "stderr", 1,
     [r"quindora: neither a display nor a terminal is available: cannot open the window: " + REASON +
      r"; standard input and output are not both a terminal"],
     [r"quindora: não há tela gráfica nem terminal disponível: não foi possível abrir a janela: " + REASON +
      r"; a entrada e a saída padrão não são ambas um terminal"]),
    ("no_display_unknown_terminal", [], dict(NO_DISPLAY, TERM="nonesuch"), "pty", "stderr", 1,
     [r"quindora: neither a display nor a terminal is available: no graphical display \(neither DISPLAY "
      r"nor WAYLAND_DISPLAY is set\); cannot drive the terminal \(TERM=nonesuch\)"],
     [r"quindora: não há tela gráfica nem terminal disponível: nenhuma tela gráfica \(nem DISPLAY nem "
      r"WAYLAND_DISPLAY estão definidas\); não foi possível controlar o terminal \(TERM=nonesuch\)"]),
    ("no_display_no_terminal_type", [], dict(NO_DISPLAY, TERM=None), "pty", "stderr", 1,
     [r"quindora: neither a display nor a terminal is available: no graphical display \(neither DISPLAY "
      r"nor WAYLAND_DISPLAY is set\); cannot drive the terminal \(TERM is not set\)"],
     [r"quindora: não há tela gráfica nem terminal disponível: nenhuma tela gráfica \(nem DISPLAY nem "
      r"WAYLAND_DISPLAY estão definidas\); não foi possível controlar o terminal \(TERM não está definida\)"]),
    # The terminal takes over: the line comes before it does; the program
    # then runs in the terminal until it hangs up.
    ("window_fails_terminal_runs", [], dict(NO_WINDOW, TERM="xterm"), "pty", "stderr", 0,
     [r"quindora: cannot open the window: " + REASON + r"; using the terminal"],
     [r"quindora: não foi possível abrir a janela: " + REASON + r"; usando o terminal"]),
]


class Run:
    def __init__(self, status, text):
        self.status = status
        self.lines = text.splitlines()


def environment(case_env, language, locpath):
    env = {k: v for k, v in os.environ.items() if k not in OVERRIDING}
    env["LOCPATH"] = locpath
    for name, value in list(case_env.items()) + list(language.items()):
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_with_pipes(quindora, args, env, io, stream):
    stdin = subprocess.DEVNULL
    stdout = open("/dev/full", "w") if io == "full" else subprocess.PIPE
    try:
        done = subprocess.run([quindora] + args, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                              env=env, timeout=DEADLINE)
    finally:
        if io == "full":
            stdout.close()
    out = done.stdout if stream == "stdout" else done.stderr
    return Run(done.returncode, out.decode("utf-8", "replace"))


def run_in_a_terminal(quindora, args, env, wanted_lines):
    """Standard input and output an 80x30 terminal, standard error a pipe.
    Once the program has ended, or the wanted lines are there and it has
    taken the terminal over (drawn on it), the terminal hangs up, which ends
    a program that runs in it."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    process = subprocess.Popen([quindora] + args, stdin=slave, stdout=slave, stderr=subprocess.PIPE, env=env,
                               start_new_session=True)
    os.close(slave)
    errors = b""
    drawn = False
    deadline = time.monotonic() + DEADLINE
    try:
        open_fds = [process.stderr.fileno(), master]
        while process.stderr.fileno() in open_fds and not (drawn and errors.count(b"\n") >= wanted_lines):
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no line on standard error in time")
            ready, _, _ = select.select(open_fds, [], [], left)
            for fd in ready:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    open_fds.remove(fd)
                elif fd == process.stderr.fileno():
                    errors += chunk
                else:
                    drawn = True
    finally:
        os.close(master)
        try:
            status = process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            process.kill()
            status = process.wait()
        errors += process.stderr.read()
        process.stderr.close()
    return Run(status, errors.decode("utf-8", "replace"))


def check(name, run, status, expected):
    problems = []
    if run.status != status:
        problems.append(f"exit status {run.status}, not {status}")
    if isinstance(expected, Among):
        at = 0
        for pattern in expected:
            while at < len(run.lines) and not re.fullmatch(pattern, run.lines[at]):
                at += 1
            if at == len(run.lines):
                problems.append(f"no line {pattern!r} (in order)")
                break
            at += 1
        wide = [line for line in run.lines if len(line) > 80]
        if wide:
            problems.append(f"lines wider than 80 columns: {wide}")
    elif len(run.lines) != len(expected) or not all(re.fullmatch(p, l) for p, l in zip(expected, run.lines)):
        problems.append(f"the lines are not {expected}")
    return [f"{name}: {p}\n    got: {run.lines}" for p in problems]


def main():
    quindora, locpath = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(locpath, "pt_BR.UTF-8", "LC_CTYPE")):
        what = "the pt_BR.UTF-8 test locale (from localedef)"
        if os.environ.get("CI") == "true":
            print(f"FAIL: {what} is missing: install the Debian package locales")
            return 1
        print(f"SKIP: {what} is missing (Debian package locales)")
        return 77
    failures = []
    for name, args, case_env, io, stream, status, english, portuguese in CASES:
        runs = {}
        for language_name, language, expected in (("C", ENGLISH, english), ("pt_BR", PORTUGUESE, portuguese)):
            env = environment(case_env, language, locpath)
            if io == "pty":
                run = run_in_a_terminal(quindora, args, env, len(expected))
            else:
                run = run_with_pipes(quindora, args, env, io, stream)
            runs[language_name] = run
            problems = check(f"{name} under LANG={language['LANG']}", run, status, expected)
            failures += problems
            print(f"{'FAIL' if problems else 'ok  '} {name} ({language_name}): {run.lines[:3]}")
        # Nothing English left in the Portuguese answer but the names.
        shared = [line for line in runs["pt_BR"].lines if line in runs["C"].lines and
                  line.strip() and not re.fullmatch(r"quindora 1\.0|Copyright .*", line)]
        if shared:
            failures.append(f"{name}: the Portuguese run has English lines: {shared}")
    for failure in failures:
        print("FAIL: " + failure)
    print(f"both_languages: {len(CASES)} cases in two languages, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
