// The course file reader: what a teacher writes becomes the records the
// tutor reads; line ends, a byte-order mark and Windows-1252 read alike;
// follow-ups come by themselves or as written; 1 to 99 frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/course_file/course_file.h"
#include "content/reader/frame_table.h"
#include "tests/content/fixture_text.h"
#include "tests/content/throwing_sink.h"

namespace quindora {
namespace {

using test::cp860;

const std::string kHead = "Curso Quindora\n\nDisciplina: Ciências\n\n";

CourseReading read(const std::string& text) { return readCourseFile(text); }

// Joins the messages one per line, under the made-up file name c.curso. Tests compare the whole
// string, so an extra or missing problem fails them as surely as a wrong wording.
std::string problems(const CourseReading& reading) {
  std::string out;
  for (const CourseProblem& problem : reading.problems) out += problemLine("c.curso", problem) + "\n";
  return out;
}


// Reads through the same FrameTable as the tutor until the label of four spaces, and keeps that
// closing record too. A list is therefore one longer than the frames and follow-ups together. A
// refused course gives an empty list.
std::vector<FrameRecord> records(const CourseReading& reading) {
  std::vector<FrameRecord> out;
  if (!reading.course) return out;
  test::ThrowingSink sink;
  FrameTable table(reading.course->frameTable, sink);
  do {
    out.push_back(table.nextRecord());
  } while (out.back().label != "    ");
  return out;
}

// Three blanks make three records: 01- with all of them open, then 01a and 01b, each with one more
// blank filled in by its accented word. A blank is seven periods whatever the length of its word,
// so the eight at the end are a blank and the full stop. Answers lose their accents, and a missing
// alternate is stored as one space.
TEST(CourseFileTest, BlanksAnswersAndFollowUpsComeFromTheText) {
  const CourseReading reading =
      read(kHead + "O [estímulo] elicia a [resposta], e a relação é um [reflexo].\n\nA [latência/tempo]\n");
  ASSERT_TRUE(reading.course) << problems(reading);
  const std::vector<FrameRecord> made = records(reading);
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(made[0], (FrameRecord{"01- ", cp860("O ....... elicia a ......., e a relação é um ........"), "estimulo", " "}));
  EXPECT_EQ(made[1], (FrameRecord{"01a ", cp860("O estímulo elicia a ......., e a relação é um ........"), "resposta", " "}));
  EXPECT_EQ(made[2], (FrameRecord{"01b ", cp860("O estímulo elicia a resposta, e a relação é um ........"), "reflexo", " "}));
  EXPECT_EQ(made[3], (FrameRecord{"02- ", "A .......", "latencia", "tempo"}));
  EXPECT_EQ(made[4].text, cp860("                    Você concluiu a última questão do programa."
                                "                                          MUITO BEM! "));
  // Follow-ups do not count as main frames: four records besides the closing one, but two frames.
  EXPECT_EQ(reading.course->mainFrames, 2);
}

// The written text replaces the one that would be filled in from frame 01. In [resposta=resp] the
// part after the equals sign becomes the answer, and the text shows only the blank.
TEST(CourseFileTest, AFollowUpWithItsOwnText) {
  const CourseReading reading = read(kHead +
                                     "O [estímulo] elicia a [resposta].\n"
                                     "Reforço a: Sim, o estímulo elicia a [resposta=resp].\n");
  ASSERT_TRUE(reading.course) << problems(reading);
  const std::vector<FrameRecord> made = records(reading);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1], (FrameRecord{"01a ", cp860("Sim, o estímulo elicia a ........"), "resp", " "}));
}

// A row has 80 columns and the label takes the first four. "Um ......." ends at column 14, so 66
// spaces finish the row and 4 more reach column 5 of the next: 70. The 70 x end at column 74,
// where " palavra" no longer fits, hence 6 + 4 = 10 spaces.
TEST(CourseFileTest, RowsBreakWhereTheAuthorDoesAndWrapElsewhereFromColumnFive) {
  const std::string longLine(70, 'x');
  const CourseReading reading = read(kHead + "Um [a1]\n" + longLine + " palavra fim.\n");
  ASSERT_TRUE(reading.course) << problems(reading);
  const std::string text = records(reading)[0].text;
  // Row 1 "Um .......", row 2 the 70 x, row 3 the words that did not fit.
  EXPECT_EQ(text, "Um ......." + std::string(70, ' ') + longLine + std::string(10, ' ') + "palavra fim.");

  // Each line break starts a row, so "d e" would be a fourth. The problem is placed at the start
  // of the frame, not at the line that overflows, and no course is made.
  const CourseReading four = read(kHead + "Um [a1]\nb\nc\nd e\n");
  EXPECT_FALSE(four.course);
  EXPECT_EQ(problems(four),
            "c.curso:5:1: frame 01 takes 4 rows of the screen, and only 3 fit (2 words are left out): shorten it "
            "or make two frames of it\n");
}

TEST(CourseFileTest, OneFrameAndNinetyNine) {
  const CourseReading one = read(kHead + "[um]\n");
  ASSERT_TRUE(one.course) << problems(one);
  EXPECT_EQ(one.course->mainFrames, 1);

  std::string many = kHead;
  // One blank per frame means no follow-ups, so 99 frames give 100 records with the closing one.
  for (int i = 1; i <= 99; ++i) many += "Quadro " + std::to_string(i) + ": [x" + std::to_string(i) + "]\n\n";
  const CourseReading ninetyNine = read(many);
  ASSERT_TRUE(ninetyNine.course) << problems(ninetyNine);
  EXPECT_EQ(ninetyNine.course->mainFrames, 99);
  const std::vector<FrameRecord> made = records(ninetyNine);
  ASSERT_EQ(made.size(), 100u);
  EXPECT_EQ(made[98].label, "99- ");
  EXPECT_EQ(made[98].answer, "x99");

  const CourseReading hundred = read(many + "Quadro 100: [x]\n");
  EXPECT_FALSE(hundred.course);
  EXPECT_EQ(problems(hundred),
            "c.curso:203:1: this is frame 100, and a course has at most 99: make two courses of it\n");
}

TEST(CourseFileTest, LineEndsAndAByteOrderMarkReadTheSame) {
  // Accents, an alternate answer and a final message are all in the sample, so the comparison
  // below covers more than plain ASCII frames.
  const std::string text = kHead + "Uma [reação/resposta] rápida.\n\nMensagem final:\nFim.\n";
  const CourseReading lf = read(text);
  ASSERT_TRUE(lf.course) << problems(lf);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& other : {crlf, "\xEF\xBB\xBF" + crlf, "\xEF\xBB\xBF" + text}) {
    const CourseReading reading = read(other);
    ASSERT_TRUE(reading.course) << problems(reading);
    EXPECT_TRUE(reading.problems.empty()) << problems(reading);
    // The table and credits must match byte for byte; a carriage return or mark left in a text
    // would show here.
    EXPECT_EQ(reading.course->frameTable, lf.course->frameTable);
    EXPECT_EQ(reading.course->credits, lf.course->credits);
  }
}

TEST(CourseFileTest, WindowsTwelveFiftyTwoIsReadWithAWarning) {
  const std::string utf8 = kHead + "Uma [reação] rápida.\n";
  // The same text as an old Notepad's "ANSI" saves it.
  const std::string ansi = "Curso Quindora\n\nDisciplina: Ci\xEAncias\n\nUma [rea\xE7\xE3o] r\xE1pida.\n";
  const CourseReading reading = read(ansi);
  ASSERT_TRUE(reading.course) << problems(reading);
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_TRUE(reading.problems[0].warning);
  EXPECT_EQ(reading.problems[0].line, 3);
  EXPECT_EQ(reading.course->frameTable, read(utf8).course->frameTable);

  // Bytes Windows-1252 does not have either: refused, naming the line.
  const CourseReading neither = read("Curso Quindora\n\nDisciplina: x\n\n[a\x81]\n");
  EXPECT_FALSE(neither.course);
  EXPECT_EQ(problems(neither), "c.curso:5:1: this line is neither UTF-8 nor Windows-1252 text: save the file as UTF-8\n");
}

TEST(CourseFileTest, FilesThatAreNoTextAreRefusedAtOnce) {
  // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
  // the \xFE escape.
  EXPECT_EQ(problems(read("\xFF\xFE" "C\0u\0")), "c.curso:1:1: the file is saved as UTF-16 (\"Unicode\"): save it again as UTF-8\n");
  // The explicit length 4 keeps the NUL in the string; without it the text would end at the
  // bracket.
  EXPECT_EQ(problems(read(kHead + std::string("[a]\0", 4))), "c.curso:5:1: this line holds a NUL byte: the file is not a text file\n");
  // One byte over the limit. The size is the only problem reported, whereas the empty file below
  // gets one for each thing it lacks.
  const CourseReading huge = read(std::string(kCourseFileLimit + 1, 'x'));
  EXPECT_FALSE(huge.course);
  EXPECT_EQ(huge.problems.size(), 1u);
  EXPECT_EQ(problems(read("")),
            "c.curso:1:1: a course file begins with the line \"Curso Quindora\": write it first\n"
            "c.curso:1:1: the course has no title: add the field \"Disciplina: ...\" with it before the first frame\n"
            "c.curso:1:1: the course has no frame: write the frames after the fields, an empty line before each\n");
}

TEST(CourseFileTest, CreditsSitInTheirRoom) {
  const CourseReading reading = read(
      "Curso Quindora\n\nInstituição: Escola\nDisciplina: Ciências\nProfessor: Ana\nNome do programa: SOL\n\n[a1]\n");
  ASSERT_TRUE(reading.course) << problems(reading);
  const Course& course = *reading.course;
  // Texts are centred in a fixed width, with the odd space on the right: 41 - 6 = 35 splits into
  // 17 and 18, and for SOL 8 - 3 = 5 into 2 and 3.
  EXPECT_EQ(course.creditLine(1), std::string(17, ' ') + "Escola" + std::string(18, ' '));
  // Widths count code page 860 bytes, one per character: 20 + 16 = 36. In UTF-8 the ê would count
  // as two.
  EXPECT_EQ(course.creditLine(4), cp860("Disciplina: Ciências") + std::string(16, ' '));
  EXPECT_EQ(course.creditLine(6), "Professor:  Ana" + std::string(18, ' '));
  EXPECT_EQ(course.creditLine(14), "  SOL   ");
  // No source book: its three lines are empty, like every credit not given.
  for (int n : {2, 3, 5, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(course.creditLine(n), "") << n;
}

TEST(CourseFileTest, FieldsReadInTheFeminineAndTheSingular) {
  const CourseReading reading = read(
      "Curso Quindora\n\nDisciplina: Ciências\nProfessora: Ana\nLivro: As plantas\nAutora do livro: Rita\n\n[a1]\n");
  ASSERT_TRUE(reading.course) << problems(reading);
  // As wide as "Professor:  ".
  EXPECT_EQ(reading.course->creditLine(6), "Professora: Ana" + std::string(18, ' '));
  EXPECT_EQ(reading.course->creditLine(8).substr(0, 5), "Rita ");

  // Either spelling is the one field, named as the line writes it.
  EXPECT_EQ(problems(read(kHead.substr(0, kHead.size() - 1) + "Professor: Ana\nProfessora: Rita\n\n[a1]\n")),
            "c.curso:5:1: the field \"Professora\" is given twice: keep one\n");
}

}  // namespace
}  // namespace quindora
