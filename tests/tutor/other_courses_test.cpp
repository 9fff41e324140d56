// The tutor over courses other than the built-in one, made here by hand: the
// start selection's range for N main frames, and the credits screen with
// shorter texts, longer ones and no source book.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/codepage/codepage860.h"
#include "content/course.h"
#include "tutor/tutor_observer.h"
#include "tests/tutor/tutor_rig.h"
#include "tools/replay/output/screen_dump.h"

namespace quindora {
namespace {

using test::startAt;
using test::TutorRig;

// "01- " to "99- ".
std::string label(int number) { return std::string(number < 10 ? "0" : "") + std::to_string(number) + "- "; }

// A course of `mainFrames` main frames of one blank each, then the closing
// record, with the built-in course's credits.
Course courseOf(int mainFrames) {
  Course course;
  for (int n = 1; n <= mainFrames; ++n) {
    course.frameTable += "\"" + label(n) + "\",\"O quadro " + std::to_string(n) + " tem .......\",\"certo\",\" \"\n";
  }
  course.frameTable += "\"    \",\"Fim.\",\" \",\" \"\n";
  course.credits = builtInCourse().credits;
  course.mainFrames = mainFrames;
  return course;
}

TEST(StartSelection, AsksForOneToTheCoursesLastMainFrameWithTheNumberTypedFromColumn52) {
  const struct {
    int mainFrames;
    const char* range;
  } cases[] = {{1, " (1 a 1)  "}, {9, " (1 a 9)  "}, {10, " (1 a 10) "}, {54, " (1 a 54) "}, {99, " (1 a 99) "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mainFrames);
    const Course course = courseOf(c.mainFrames);
    const std::string over = std::to_string(c.mainFrames + 1);
    const std::string last = std::to_string(c.mainFrames);
    TutorRig t(startAt(over) + last + "{Enter}", course);
    const std::string question = utf8ToCp860("Indique o número da pergunta desejada: ") + c.range + "? ";
    ASSERT_EQ(question.size(), 51u);

    // One past the last main frame: refused, and blanked before the next question.
    ASSERT_TRUE(t.runUntil(Step::AskStartNumber));
    t.step();
    EXPECT_EQ(t.tutor.next, Step::AskStartNumber);
    EXPECT_EQ(t.rig.observer.count("beep"), 1);
    EXPECT_EQ(t.rig.row(1), question + over);
    t.step();
    EXPECT_EQ(t.tutor.next, Step::ShowInstructions);
    EXPECT_EQ(t.rig.row(1), question + last);

    ASSERT_TRUE(t.runUntil(Step::AskAnswer));
    EXPECT_EQ(t.tutor.progress.current.label, label(c.mainFrames));
    EXPECT_EQ(t.rig.row(2), label(c.mainFrames) + "O quadro " + last + " tem .......");
  }
}

TEST(StartSelection, ACourseOfOneFrameRunsToItsEnd) {
  const Course course = courseOf(1);
  TutorRig t(startAt("0") + "1{Enter}certo{Enter}", course);
  ASSERT_TRUE(t.runUntil(Step::FinishCourse));
  EXPECT_EQ(t.rig.observer.count("beep"), 1);
  EXPECT_EQ(t.tutor.progress.questionCount, 2);  // the frame and the closing record
  EXPECT_EQ(t.tutor.progress.errorCount, 0);
}

// The credits screen as the replay tool dumps it: a header line, the 25 rows'
// characters, then their colours.
struct CreditsDump {
  explicit CreditsDump(const Course& course) {
    TutorRig t("x", course);
    EXPECT_TRUE(t.runUntil(Step::ShowEnterPrompt));
    std::istringstream dump(dumpScreen(t.rig.console.screen(), 1, 0));
    std::string line;
    std::getline(dump, line);
    while (std::getline(dump, line)) (line[0] == '|' ? text : colours).push_back(line);
  }
  // Row `row` from column `column` on, `length` cells (ASCII rows only).
  std::string textAt(int row, int column, int length) const { return cells(text, row, column, length); }
  std::string coloursAt(int row, int column, int length) const { return cells(colours, row, column, length); }

  std::vector<std::string> text;
  std::vector<std::string> colours;

 private:
  static std::string cells(const std::vector<std::string>& lines, int row, int column, int length) {
    return lines.at(static_cast<std::size_t>(row - 1))
        .substr(static_cast<std::size_t>(column), static_cast<std::size_t>(length));
  }
};

Course withCredits(std::array<std::string, 13> credits) {
  Course course = courseOf(1);
  course.credits = std::move(credits);
  return course;
}

// Says which of its calls the tutor made.
struct CallLog final : TutorObserver {
  void phaseEntered(TutorPhase) override { calls.push_back("phase"); }
  void runStarted(int) override { calls.push_back("run started"); }
  void frameAsked(std::string_view) override { calls.push_back("frame asked"); }
  void replyJudged(std::string_view, std::string_view, Verdict, double) override { calls.push_back("reply judged"); }
  void panelOpened(int, int, bool) override { calls.push_back("panel opened"); }
  void restarted() override { calls.push_back("restarted"); }
  void ended(EndReason) override { calls.push_back("ended"); }
  std::vector<std::string> calls;
};

TEST(StartSelection, ATableThatRunsOutInTheSeekStopsTheTutorThereWithItsReport) {
  // Five main frames said, three written: the seek for the fifth reads past
  // the closing record, and the table has no item left.
  Course course = courseOf(3);
  course.mainFrames = 5;
  test::ScriptedConsole rig(startAt("5") + "z");
  CallLog log;
  const std::size_t framesBefore = liveTaskFrames;
  const ProgramOutcome end = runBlocking(rig.backend, rig.console, runTutor(rig.console, course, &log));
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.reason, EndReason::RuntimeError);
  std::string shown;
  for (int row = 1; row <= 30; ++row) shown += rig.row(row) + "\n";
  EXPECT_NE(shown.find("Out of DATA in line 1 of module QUINDORA"), std::string::npos) << shown;
  // Halted in the seek, the tutor told nothing more and went no further.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"phase", "phase", "phase"}));  // up to the start selection
  EXPECT_EQ(shown.find(label(1)), std::string::npos) << shown;
  EXPECT_EQ(liveTaskFrames, framesBefore);
}

TEST(Credits, TextsWrittenWithoutTheirSpacesDrawTheBuiltInScreen) {
  // Every text without its leading and trailing spaces: the rooms' rules
  // put them back where the built-in course's spaces put them.
  Course trimmed = builtInCourse();
  for (std::string& text : trimmed.credits) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
  }
  ASSERT_NE(trimmed.credits, builtInCourse().credits);
  const CreditsDump built(builtInCourse());
  const CreditsDump fitted(trimmed);
  EXPECT_EQ(fitted.text, built.text);
  EXPECT_EQ(fitted.colours, built.colours);
}

TEST(Credits, AShorterTextSitsInItsRoomByItsRule) {
  const CreditsDump dump(withCredits({"ESCOLA", "AREA", "EQUIPE", "Disciplina: Mares", "M-1", "Professor:  Ana",
                                      "ANA. Mares.", "Lisboa, 2020.", "Mares.", "Primeira versao.", "Unidade.",
                                      "Nova versao, 2026.", "MAR"}));
  const struct {
    int row;
    int column;
    std::string text;
  } placed[] = {
      // Centred, an odd space left over on the right.
      {4, 34, " ESCOLA "},   // room 18-58
      {5, 36, " AREA "},     // room 28-49
      {6, 34, " EQUIPE "},   // room 23-53
      {11, 36, " M-1 "},     // room 34-42
      // On the title band: the room's cells are blanked, the band around it stays.
      {1, 34, "#  MAR   #"},  // room 35-42
      // From the room's first column.
      {10, 22, "Disciplina: Mares "},
      {12, 22, "Professor:  Ana "},
      {15, 14, "ANA. Mares. "},
      {16, 16, "Lisboa, 2020. "},
      {21, 9, "Primeira versao. "},
      {22, 9, "Unidade. "},
      {24, 5, "Nova versao, 2026. "},
  };
  for (const auto& p : placed) {
    EXPECT_EQ(dump.textAt(p.row, p.column, static_cast<int>(p.text.size())), p.text) << "row " << p.row;
  }
  // Nothing else on the centred texts' rows, but the outlines.
  EXPECT_EQ(dump.textAt(4, 2, 33), std::string(33, ' '));
  EXPECT_EQ(dump.textAt(4, 41, 39), std::string(39, ' '));
  // The book's title over the citation's end, in its own colour.
  EXPECT_EQ(dump.coloursAt(15, 14, 12), "2222.777777.");
  EXPECT_EQ(dump.coloursAt(14, 14, 4), "2222");  // the line about the book
}

TEST(Credits, ALongerTextIsCutAtItsRoomsEnd) {
  std::array<std::string, 13> credits = builtInCourse().credits;
  for (std::string& text : credits) text += std::string(90, 'X');
  const CreditsDump dump(withCredits(credits));
  // The last row's text stops at column 76: nothing wrapped and nothing scrolled.
  EXPECT_EQ(dump.text, CreditsDump(builtInCourse()).text);
  EXPECT_EQ(dump.colours, CreditsDump(builtInCourse()).colours);
}

TEST(Credits, ACourseWithoutASourceBookShowsNoneOfItsLines) {
  Course course = builtInCourse();
  course.credits[6].clear();  // the citation, line 8
  ASSERT_FALSE(course.namesSourceBook());
  ASSERT_TRUE(builtInCourse().namesSourceBook());
  const CreditsDump built(builtInCourse());
  const CreditsDump bookless(course);
  for (std::size_t row = 0; row < built.text.size(); ++row) {
    const bool bookRow = row + 1 >= 14 && row + 1 <= 16;
    SCOPED_TRACE(row + 1);
    // The book's rows as bare as row 13, which holds nothing but the outline.
    EXPECT_EQ(bookless.text[row], bookRow ? built.text[12] : built.text[row]);
    EXPECT_EQ(bookless.colours[row], bookRow ? built.colours[12] : built.colours[row]);
  }
  EXPECT_NE(built.text[13], built.text[12]);
}

}  // namespace
}  // namespace quindora
