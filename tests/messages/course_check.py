#!/usr/bin/env python3
"""The course file checker as a teacher meets it: each broken course file of
the table goes through the real `quindora --check FILE` under LANG=C and
under LANG=pt_BR.UTF-8, and must print exactly its lines and end with its
status; the guide's example course and the shipped course are sound; a
course with problems, given to start, does not.

    course_check.py QUINDORA LOCPATH SOURCE_DIR

Exit status: 0 passed, 1 failed, 77 skipped (no test locale).
"""

import os
import subprocess
import sys
import tempfile

DEADLINE = 60  # seconds: a bound on a failure, never a wait
H = "Curso Quindora\n\nDisciplina: Ciências\n\n"

# (name, the file c.curso, status, the lines in English, the lines in Portuguese)
CASES = [
    ('blank_without_word', H + 'Um [] e outro [a1].\n', 1,
     ['c.curso:5:4: a blank without its word: write the word the learner is to type between the brackets, [like this]'],
     ['c.curso:5:4: lacuna sem a sua palavra: escreva entre os colchetes a palavra que o aluno deve digitar, [assim]']),
    ('four_blanks', H + '[a1] [a2] [a3] [a4]\n', 1,
     ['c.curso:5:16: frame 01 has 4 blanks, and a frame has at most 3: make two frames of it'],
     ['c.curso:5:16: a pergunta 01 tem 4 lacunas, e uma pergunta tem no máximo 3: divida-a em duas perguntas']),
    ('over_three_rows', H + 'Um [a1]\ndois\ntrês\nquatro cinco\n', 1,
     ['c.curso:5:1: frame 01 takes 4 rows of the screen, and only 3 fit (2 words are left out): shorten it or make two frames of it'],
     ['c.curso:5:1: a pergunta 01 ocupa 4 linhas da tela, mas só cabem 3 (2 palavras ficaram de fora): encurte-a ou divida-a em duas perguntas']),
    ('over_three_rows_by_a_word', H + 'Um [a1]\ndois\ntrês\nquatro\n', 1,
     ['c.curso:5:1: frame 01 takes 4 rows of the screen, and only 3 fit (1 word is left out): shorten it or make two frames of it'],
     ['c.curso:5:1: a pergunta 01 ocupa 4 linhas da tela, mas só cabem 3 (1 palavra ficou de fora): encurte-a ou divida-a em duas perguntas']),
    ('curly_double_quotes', H + 'Um “termo” [a1]\n', 1,
     ["c.curso:5:4: the character “ cannot be shown on the screen: replace it by «, or by ' (a straight double quote cannot stand in a text either)",
      "c.curso:5:10: the character ” cannot be shown on the screen: replace it by », or by ' (a straight double quote cannot stand in a text either)"],
     ["c.curso:5:4: o caractere “ não pode ser mostrado na tela: troque-o por « ou por ' (as aspas duplas retas também não podem ficar no texto)",
      "c.curso:5:10: o caractere ” não pode ser mostrado na tela: troque-o por » ou por ' (as aspas duplas retas também não podem ficar no texto)"]),
    ('word_processor_characters', H + 'D‘água – isto — aquilo… bem‑vindo [a1]\n', 1,
     ["c.curso:5:2: the character ‘ cannot be shown on the screen: replace it by the straight quote '",
      'c.curso:5:8: the character – cannot be shown on the screen: replace it by a hyphen, -, or by a comma',
      'c.curso:5:15: the character — cannot be shown on the screen: replace it by a hyphen, -, or by a comma',
      'c.curso:5:23: the character … cannot be shown on the screen: replace it by three periods, ...',
      'c.curso:5:28: the character ‑ cannot be shown on the screen: replace it by a hyphen, -'],
     ["c.curso:5:2: o caractere ‘ não pode ser mostrado na tela: troque-o pelo apóstrofo '",
      'c.curso:5:8: o caractere – não pode ser mostrado na tela: troque-o por um hífen, -, ou por uma vírgula',
      'c.curso:5:15: o caractere — não pode ser mostrado na tela: troque-o por um hífen, -, ou por uma vírgula',
      'c.curso:5:23: o caractere … não pode ser mostrado na tela: troque-o por três pontos, ...',
      'c.curso:5:28: o caractere ‑ não pode ser mostrado na tela: troque-o por um hífen, -']),
    # Without a usual replacement, named by its code too; once a line.
    ('character_not_shown', H + 'Um ж и [a1]\n', 1,
     ['c.curso:5:4: the character ж (U+0436) cannot be shown on the screen: replace it or remove it'],
     ['c.curso:5:4: o caractere ж (U+0436) não pode ser mostrado na tela: troque-o por outro ou retire-o']),
    ('answer_a_and_alternate_f', H + 'Letra [a/f]\n', 1,
     ['c.curso:5:7: "a" opens the score panel (A and F end the course): the learner could never give it as an answer; choose another word', 'c.curso:5:7: "f" opens the score panel (A and F end the course): the learner could never give it as an answer; choose another word'],
     ['c.curso:5:7: "a" abre o painel de resultados (quem responde A ou F interrompe o curso): o aluno nunca conseguiria dar essa resposta; escolha outra palavra', 'c.curso:5:7: "f" abre o painel de resultados (quem responde A ou F interrompe o curso): o aluno nunca conseguiria dar essa resposta; escolha outra palavra']),
    ('comma_and_quote', H + 'Um [x=a,b] e [y=a"b]\n', 1,
     ['c.curso:5:4: "a,b" holds a comma, and a comma ends the learner\'s reply: leave it out', 'c.curso:5:14: "a"b" holds a double quote, which the learner\'s reply can never hold: leave it out'],
     ['c.curso:5:4: "a,b" tem uma vírgula, e a vírgula encerra a resposta do aluno: retire-a', 'c.curso:5:14: "a"b" tem aspas duplas, que a resposta do aluno nunca pode ter: retire-as']),
    ('accents_and_space', H + 'Uma [reação/reação] e [w= w]\n', 1,
     ['c.curso:5:5: "reação" has accents or a cedilla, and the learner types without them: write it "reacao"', 'c.curso:5:23: " w" begins or ends with a space, and the learner\'s reply never does: remove the space'],
     ['c.curso:5:5: "reação" tem acentos ou cedilha, e o aluno digita sem eles: escreva "reacao"', 'c.curso:5:23: " w" começa ou termina com espaço, e a resposta do aluno nunca é assim: retire o espaço']),
    ('too_long', H + '[otorrinolaringologista]\n', 1,
     ['c.curso:5:1: "otorrinolaringologista" is 22 characters long; a reply has at most 16, for the screen\'s room'],
     ['c.curso:5:1: "otorrinolaringologista" tem 22 caracteres, e uma resposta tem no máximo 16, para caber na tela']),
    ('alternate_is_the_answer', H + 'Um [reflexo/REFLEXO].\n', 1,
     ['c.curso:5:4: the alternate "REFLEXO" is the answer itself; an alternate is another word that is also right'],
     ['c.curso:5:4: a alternativa "REFLEXO" é a própria resposta; a alternativa deve ser outra palavra, que também esteja certa']),
    ('double_quote_in_text', H + 'Ele disse "sim" ao [a1].\n', 1,
     ["c.curso:5:11: a double quote cannot stand in a frame's text: write a quotation between « and », «like this»", "c.curso:5:15: a double quote cannot stand in a frame's text: write a quotation between « and », «like this»"],
     ['c.curso:5:11: aspas duplas não podem aparecer no texto de uma pergunta: escreva uma citação entre « e », «assim»', 'c.curso:5:15: aspas duplas não podem aparecer no texto de uma pergunta: escreva uma citação entre « e », «assim»']),
    ('no_frame', H, 1,
     ['c.curso:4:1: the course has no frame: write the frames after the fields, an empty line before each'],
     ['c.curso:4:1: o curso não tem perguntas: escreva as perguntas depois dos campos, com uma linha vazia antes de cada uma']),
    ('too_many_frames', H + ''.join(f'[x{i}]\n\n' for i in range(1, 101)), 1,
     ['c.curso:203:1: this is frame 100, and a course has at most 99: make two courses of it'],
     ['c.curso:203:1: esta é a pergunta principal 100, e um curso tem no máximo 99: divida-o em dois cursos']),
    ('credit_over_room', 'Curso Quindora\n\nDisciplina: O comportamento reflexo e o operante\n\n[a1]\n', 1,
     ['c.curso:3:13: the text of "Disciplina" is 36 characters long, 12 more than the 24 the credits screen has room for: shorten it'],
     ['c.curso:3:13: o texto de "Disciplina" tem 36 caracteres, 12 a mais que os 24 que cabem na tela de créditos: encurte-o']),
    ('text_after_closing', H + '[a1]\n\nMensagem final:\nFim.\n\n[a2]\n', 1,
     ['c.curso:10:1: text after the closing message: "Mensagem final:" and its text come last'],
     ['c.curso:10:1: texto depois da mensagem final: "Mensagem final:" e o seu texto vêm por último']),
    ('no_signature', 'Disciplina: x\n\n[a1]\n', 1,
     ['c.curso:1:1: a course file begins with the line "Curso Quindora": write it first'],
     ['c.curso:1:1: um arquivo de curso começa com a linha "Curso Quindora": escreva-a na primeira linha']),
    ('not_a_field', 'Curso Quindora\n\nDisciplina: x\nsem dois-pontos\nCor: azul\n\n[a1]\n', 1,
     ['c.curso:4:1: this line is not a field ("Name: text"): the fields end at an empty line, and an empty line comes before each frame', 'c.curso:5:1: "Cor" is not a field name; the fields are: Instituição, Área, Equipe, Disciplina, Código, Professor, Autores do livro, Livro, Edição do livro, Versão original, Reformulação, Nome do programa. If this line begins a frame, leave an empty line before it.'],
     ['c.curso:4:1: esta linha não é um campo ("Nome: texto"): os campos terminam numa linha vazia, e uma linha vazia vem antes de cada pergunta', 'c.curso:5:1: "Cor" não é um nome de campo; os campos são: Instituição, Área, Equipe, Disciplina, Código, Professor, Autores do livro, Livro, Edição do livro, Versão original, Reformulação, Nome do programa. Se esta linha é o começo de uma pergunta, deixe uma linha vazia antes dela.']),
    # The first line misnamed: still the fields, for a block without a blank is no frame.
    ('field_name_misspelt', 'Curso Quindora\n\nProfesora: Ana\nDisciplina: x\n\n[a1]\n', 1,
     ['c.curso:3:1: "Profesora" is not a field name; the fields are: Instituição, Área, Equipe, Disciplina, Código, Professor, Autores do livro, Livro, Edição do livro, Versão original, Reformulação, Nome do programa. If this line begins a frame, leave an empty line before it.'],
     ['c.curso:3:1: "Profesora" não é um nome de campo; os campos são: Instituição, Área, Equipe, Disciplina, Código, Professor, Autores do livro, Livro, Edição do livro, Versão original, Reformulação, Nome do programa. Se esta linha é o começo de uma pergunta, deixe uma linha vazia antes dela.']),
    ('feminine_and_singular_fields', 'Curso Quindora\n\nDisciplina: x\nProfessora: Ana Paula Ribeiro\nLivro: y\nAutora do livro: Rita\n\n[a1]\n', 0,
     ['c.curso: the course is sound (main frames: 1)'],
     ['c.curso: o curso está certo (perguntas principais: 1)']),
    ('follow_up_not_there', H + 'Um [a1].\nReforço a: outra [a2]\n', 1,
     ['c.curso:6:1: frame 01 has no follow-up a: only a frame with two or three blanks has the follow-up a, and only one with three has b'],
     ['c.curso:6:1: a pergunta 01 não tem reforço a: só uma pergunta com duas ou três lacunas tem o reforço a, e só uma com três tem o b']),
    ('follow_up_blanks', H + 'Um [a1] e [a2].\nReforço a:\nSem lacuna.\n', 1,
     ['c.curso:6:1: follow-up a takes up the passage with one blank fewer than the frame before it (blanks it should have: 1; it has: 0)'],
     ['c.curso:6:1: o reforço a deve ter uma lacuna a menos que a pergunta anterior: deveria ter 1, e tem 0']),
    ('book_fields_without_book', 'Curso Quindora\n\nDisciplina: x\nAutores do livro: Fulano\n\n[a1]\n', 1,
     ['c.curso:4:19: "Autores do livro" belongs to a source book, and the course names none: add the book\'s title, "Livro: ...", or remove this line'],
     ['c.curso:4:19: "Autores do livro" só vale com um livro de origem, e o curso não indica nenhum: acrescente o título do livro, "Livro: ...", ou retire esta linha']),
    ('no_title', 'Curso Quindora\n\nProfessor: Ana\n\n[a1]\n', 1,
     ['c.curso:1:1: the course has no title: add the field "Disciplina: ..." with it before the first frame'],
     ['c.curso:1:1: o curso não tem título: escreva-o no campo "Disciplina: ...", antes da primeira pergunta']),
    ('field_after_frames', H + '[a1]\n\nProfessor: Ana\n', 1,
     ['c.curso:7:1: the fields, such as "Professor", come before the first frame: move this line up'],
     ['c.curso:7:1: os campos, como "Professor", vêm antes da primeira pergunta: mova esta linha para cima']),
    ('closing_over_two_rows', H + '[a1]\n\nMensagem final:\num dois tres quatro cinco seis sete oito nove dez onze doze treze catorze quinze dezesseis dezessete dezoito dezenove vinte vinte e um\n', 1,
     ['c.curso:7:1: the closing message takes 3 rows of the screen, and only 2 fit (6 words are left out): shorten it'],
     ['c.curso:7:1: a mensagem final ocupa 3 linhas da tela, mas só cabem 2 (6 palavras ficaram de fora): encurte-a']),
    ('closing_over_by_a_word', H + '[a1]\n\nMensagem final:\nUm\ndois\ntres\n', 1,
     ['c.curso:7:1: the closing message takes 3 rows of the screen, and only 2 fit (1 word is left out): shorten it'],
     ['c.curso:7:1: a mensagem final ocupa 3 linhas da tela, mas só cabem 2 (1 palavra ficou de fora): encurte-a']),
    ('word_over_a_row', H + '[a1] ' + 'x' * 80 + '\n', 1,
     ['c.curso:5:6: this word is 80 characters long and does not fit in a row of 76'],
     ['c.curso:5:6: esta palavra tem 80 caracteres e não cabe numa linha da tela, que tem 76']),
    ('brackets', H + 'Um [a1] e ] e [b\n', 1,
     ['c.curso:5:11: this ] closes no blank: a blank is written with its word between square brackets, [like this]', 'c.curso:5:15: this [ has no ] on its line: a blank is written with its word between square brackets, [like this]'],
     ['c.curso:5:11: este ] não fecha lacuna nenhuma: uma lacuna se escreve com a sua palavra entre colchetes, [assim]', 'c.curso:5:15: este [ não tem ] na sua linha: uma lacuna se escreve com a sua palavra entre colchetes, [assim]']),
    ('brackets_and_braces', H + 'Um [a1 solto, ] e { x } e {  \n', 1,
     ['c.curso:5:4: "a1 solto, " holds a comma, and a comma ends the learner\'s reply: leave it out', 'c.curso:5:19: braces hold spaces only, kept exactly as written: {   }', 'c.curso:5:27: this { has no } on its line: exact spaces are written between braces, {   }'],
     ['c.curso:5:4: "a1 solto, " tem uma vírgula, e a vírgula encerra a resposta do aluno: retire-a', 'c.curso:5:19: entre chaves só vão espaços, mantidos exatamente como escritos: {   }', 'c.curso:5:27: esta { não tem } na sua linha: espaços exatos se escrevem entre chaves, {   }']),
    ('windows_1252', b'Curso Quindora\n\nDisciplina: Ci\xeancias\n\nUma [rea\xe7\xe3o/resposta] r\xe1pida.\n', 0,
     ['c.curso:3:1: warning: the file is not UTF-8 and is read as Windows-1252 ("ANSI"); to save it as UTF-8, choose the encoding UTF-8 when saving (in Notepad: Save As, Encoding)', 'c.curso: the course is sound (main frames: 1)'],
     ['c.curso:3:1: aviso: o arquivo não está em UTF-8 e foi lido como Windows-1252 ("ANSI"); para salvá-lo em UTF-8, escolha a codificação UTF-8 ao salvar (no Bloco de Notas: Salvar como, Codificação)', 'c.curso: o curso está certo (perguntas principais: 1)']),
    ('neither_utf8_nor_1252', b'Curso Quindora\n\nDisciplina: x\n\n[a\x81]\n', 1,
     ['c.curso:5:1: this line is neither UTF-8 nor Windows-1252 text: save the file as UTF-8'],
     ['c.curso:5:1: esta linha não é texto em UTF-8 nem em Windows-1252: salve o arquivo em UTF-8']),
]


def run(quindora, args, language, locpath, cwd):
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env.update(LANG=language, LOCPATH=locpath)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    done = subprocess.run([quindora] + args, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, env=env,
                          timeout=DEADLINE)
    return done.returncode, done.stdout.decode("utf-8", "replace").splitlines(), \
        done.stderr.decode("utf-8", "replace").splitlines()


def main():
    quindora, locpath, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    if not os.path.isfile(os.path.join(locpath, "pt_BR.UTF-8", "LC_CTYPE")):
        what = "the pt_BR.UTF-8 test locale (from localedef)"
        if os.environ.get("CI") == "true":
            print(f"FAIL: {what} is missing: install the Debian package locales")
            return 1
        print(f"SKIP: {what} is missing (Debian package locales)")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, text, status, english, portuguese in CASES:
            with open(os.path.join(work, "c.curso"), "wb") as f:
                f.write(text if isinstance(text, bytes) else text.encode("utf-8"))
            for language, expected in (("C", english), ("pt_BR.UTF-8", portuguese)):
                got_status, out, err = run(quindora, ["--check", "c.curso"], language, locpath, work)
                ok = got_status == status and out == expected and not err
                print(f"{'ok  ' if ok else 'FAIL'} {name} ({language})")
                if not ok:
                    failures.append(f"{name} under LANG={language}: status {got_status} (not {status})\n"
                                    f"    got:      {out} {err}\n    expected: {expected}")

        # A course with problems never starts: its problems, and how to check it.
        with open(os.path.join(work, "c.curso"), "w", encoding="utf-8") as f:
            f.write(H + "[]\n")
        for language, hint in (("C", "quindora: the course cannot start until its problems are mended; check it "
                                     "again with: quindora --check c.curso"),
                               ("pt_BR.UTF-8", "quindora: o curso só começa depois de corrigidos os seus problemas; "
                                               "verifique-o de novo com: quindora --check c.curso")):
            got_status, out, err = run(quindora, ["c.curso"], language, locpath, work)
            if got_status != 1 or len(err) != 2 or not err[0].startswith("c.curso:5:1: ") or err[1] != hint:
                failures.append(f"a course with problems, started under LANG={language}: status {got_status}, {err}")

    for course, frames in (("docs/ciclo-da-agua.curso", 10), ("content/reflexo.curso", 54)):
        got_status, out, err = run(quindora, ["--check", course], "C", locpath, source)
        expected = [f"{course}: the course is sound (main frames: {frames})"]
        print(f"{'ok  ' if got_status == 0 and out == expected else 'FAIL'} {course}")
        if got_status != 0 or out != expected or err:
            failures.append(f"{course}: status {got_status}, {out} {err}")

    for failure in failures:
        print("FAIL: " + failure)
    print(f"course_check: {len(CASES)} broken files in two languages, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
