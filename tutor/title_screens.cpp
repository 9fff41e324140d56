// The credits screen in 640x200 and the ENTER prompt in 640x480.
#include <algorithm>
#include <string>
#include <utility>

#include "console/codepage/codepage860.h"
#include "tutor/layout_calls.h"
#include "tutor/phases.h"
#include "tutor/texts.h"

namespace quindora {
namespace {

namespace credits = layout::credits;
namespace enter_prompt = layout::enter_prompt;
using credits::Fit;

// Compared with the whole string waitKey() gives, so a key that yields anything else counts as a
// wrong key.
constexpr std::string_view kEnterKey = "\r";

// The course's text for `place`, cut to its room or filled out to it.
std::string fitted(const Course& course, const credits::Place& place) {
  const std::size_t room = static_cast<std::size_t>(place.room);
  const std::string_view text = course.creditLine(place.line).substr(0, room);
  // The text is already cut to the room, so this unsigned subtraction cannot wrap. A centred text
  // of 7 in a room of 10 gets 3 / 2 = 1 blank on the left; the resize below adds the other 2 on
  // the right.
  const std::size_t left = place.fit == Fit::Centred ? (room - text.size()) / 2 : 0;
  std::string line(left, ' ');
  line += text;
  line.resize(room, ' ');
  return line;
}

void printCredit(Console& console, const Course& course, const credits::Place& place) {
  moveTo(console, place.cell);
  console.printLine(fitted(course, place));
}

// The book's title over the citation's end, which it ends.
void printBookTitle(Console& console, const Course& course) {
  // The citation's length after the cut to its room, as fitted() prints it, so that the title is
  // placed against what is on the screen. With a citation of 50 and a title of 20 the offset is 50
  // - 20 = 30; with a title of 60 it is 50 - 50 = 0, the inner min keeping the unsigned difference
  // from wrapping.
  const std::size_t citation =
      std::min(course.creditLine(credits::kCitation.line).size(), static_cast<std::size_t>(credits::kCitation.room));
  const std::string_view title =
      course.creditLine(credits::kBookTitle.line).substr(0, static_cast<std::size_t>(credits::kBookTitle.room));
  // A title longer than the citation starts with it.
  const int column = credits::kCitation.cell.column + static_cast<int>(citation - std::min(citation, title.size()));
  console.moveCursor(credits::kBookTitle.cell.row, column);
  console.setColor(credits::kBookTitleColour);
  console.printLine(title);
}

}  // namespace

Task<void> showCredits(Tutor& tutor) {
  Console& console = tutor.console;
  const Course& course = tutor.course;
  console.clearScreen();
  console.setMode(Mode::Mode640x200);

  drawBox(console, credits::kScreenOutline);
  fillBox(console, credits::kTitleBand);
  fillBox(console, credits::kDepartmentBand);
  drawBox(console, credits::kInstitutionOutline);
  for (const layout::Box& outline : credits::kNestedOutlines) drawBox(console, outline);

  // Institution, faculty and department, in the colour the mode switch left.
  printCredit(console, course, credits::kInstitution);
  moveTo(console, credits::kFaculty.cell);
  console.printText(fitted(course, credits::kFaculty));
  console.printLine("");
  printCredit(console, course, credits::kDepartment);

  console.setColor(credits::kCourseColour);
  for (const credits::Place& place : credits::kCourseLines) printCredit(console, course, place);

  console.setColor(credits::kBookColour);
  if (course.namesSourceBook()) {
    moveTo(console, credits::kSourceIntro);
    console.printLine(utf8ToCp860(texts::kSourceIntro));
    printCredit(console, course, credits::kCitation);
    printCredit(console, course, credits::kEdition);
    // The book's title again, so that it stands out.
    printBookTitle(console, course);
    // printBookTitle() leaves its own colour set; the lines below go back to the book colour.
    console.setColor(credits::kBookColour);
  }
  printCredit(console, course, credits::kFirstVersion);
  printCredit(console, course, credits::kProducer);
  // The viewport's bottom row: a line end would scroll the screen.
  moveTo(console, credits::kReformulation.cell);
  console.printText(fitted(course, credits::kReformulation));
  printCredit(console, course, credits::kProgramTitle);

  // Kept in the run's progress until finishCourse() prints them. restartTutor() empties the
  // progress but comes back to this step, which fills them in again.
  tutor.progress.closingLine1 = utf8ToCp860(texts::kClosingAdvice1);
  tutor.progress.closingLine2 = utf8ToCp860(texts::kClosingAdvice2);

  tutor.enterPhase(TutorPhase::Credits);
  // Whichever key comes, the next step is the same.
  tutor.progress.lastKey = co_await console.waitKey();
  tutor.next = Step::ShowEnterPrompt;
}

void showEnterPrompt(Tutor& tutor) {
  Console& console = tutor.console;
  console.setMode(Mode::Mode640x480);
  console.clearScreen();
  // Set here and not in awaitEnter(), which runs again after each wrong key and would lose the
  // exchange. A restart passes through here, so it begins with the first colour again.
  tutor.highlight = enter_prompt::kFirstHighlight;
  tutor.otherHighlight = enter_prompt::kSecondHighlight;
  console.setColor(layout::colour::kText);
  moveTo(console, enter_prompt::kLine);
  console.printLine(texts::kEnterLine);
  tutor.next = Step::AwaitEnter;
}

// Takes one key for each run of the step. After a wrong key it names itself as the next step, so
// runTutor() tests for a halt and a break before the next wait.
Task<void> awaitEnter(Tutor& tutor) {
  Console& console = tutor.console;
  tutor.enterPhase(TutorPhase::EnterPrompt);
  tutor.progress.lastKey = co_await console.waitKey();
  if (tutor.progress.lastKey == kEnterKey) {
    console.clearScreen();
    tutor.next = Step::AskStartNumber;
    co_return;
  }
  console.setColor(tutor.highlight);
  moveTo(console, enter_prompt::kWord);
  console.printLine(texts::kEnterWord);
  co_await console.beep();
  // The first wrong key paints the word in the first highlight, the second in the second, the
  // third in the first again. The pair lives in the tutor because this task ends between keys.
  std::swap(tutor.highlight, tutor.otherHighlight);
  tutor.next = Step::AwaitEnter;
}

}  // namespace quindora
