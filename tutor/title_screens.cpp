// The credits screen in 640x200 and the ENTER prompt in 640x480.
#include <utility>

#include "content/course.h"
#include "tutor/helpers.h"
#include "tutor/layout_calls.h"
#include "tutor/phases.h"
#include "tutor/texts.h"

namespace quindora {
namespace {

namespace credits = layout::credits;
namespace enter_prompt = layout::enter_prompt;

// Compared with the whole string that waitKey gives, so Enter must arrive as exactly one carriage
// return.
constexpr std::string_view kEnterKey = "\r";

// Ends the line after the text, so it must not be used for a place on the viewport's bottom row.
void printCredit(Console& console, const credits::Place& place) {
  moveTo(console, place.cell);
  console.printLine(creditLine(place.line));
}

}  // namespace

// Draws the whole screen, stores the end-of-course advice and then waits for one key. Later
// drawing goes over earlier drawing, so the order of the calls matters.
Task<void> showCredits(Tutor& tutor) {
  Console& console = tutor.console;
  console.clearScreen();
  console.setMode(Mode::Mode640x200);

  drawBox(console, credits::kScreenOutline);
  fillBox(console, credits::kTitleBand);
  fillBox(console, credits::kDepartmentBand);
  drawBox(console, credits::kInstitutionOutline);
  for (const layout::Box& outline : credits::kNestedOutlines) drawBox(console, outline);

  // Institution, faculty and department, in the colour the mode switch left.
  printCredit(console, credits::kInstitution);
  moveTo(console, credits::kFaculty.cell);
  console.printText(creditLine(credits::kFaculty.line));
  console.printLine("");
  printCredit(console, credits::kDepartment);

  console.setColor(credits::kCourseColour);
  for (const credits::Place& place : credits::kCourseLines) printCredit(console, place);

  console.setColor(credits::kBookColour);
  moveTo(console, credits::kSourceIntro);
  console.printLine(cp860(texts::kSourceIntro));
  printCredit(console, credits::kCitation);
  printCredit(console, credits::kEdition);
  // The book's title again, over the citation, so that it stands out.
  moveTo(console, credits::kBookTitle.cell);
  console.setColor(credits::kBookTitleColour);
  console.printLine(creditLine(credits::kBookTitle.line));
  // Back from the title's colour, or the remaining credits would take it too.
  console.setColor(credits::kBookColour);
  printCredit(console, credits::kFirstVersion);
  printCredit(console, credits::kProducer);
  // The viewport's bottom row: a line end would scroll the screen.
  moveTo(console, credits::kReformulation.cell);
  console.printText(creditLine(credits::kReformulation.line));
  printCredit(console, credits::kProgramTitle);

  // Stored already converted by cp860(), so they must not be converted again when shown. A restart
  // empties both strings, and passing through this step fills them again.
  tutor.progress.closingLine1 = cp860(texts::kClosingAdvice1);
  tutor.progress.closingLine2 = cp860(texts::kClosingAdvice2);

  tutor.enterPhase(TutorPhase::Credits);
  // Whichever key comes is kept, but none is tested here: each leads on to the ENTER prompt.
  tutor.progress.lastKey = co_await console.waitKey();
  tutor.next = Step::ShowEnterPrompt;
}

void showEnterPrompt(Tutor& tutor) {
  Console& console = tutor.console;
  console.setMode(Mode::Mode640x480);
  console.clearScreen();
  // Set again on each showing, since an odd number of wrong keys leaves the pair exchanged.
  tutor.highlight = enter_prompt::kFirstHighlight;
  tutor.otherHighlight = enter_prompt::kSecondHighlight;
  console.setColor(layout::colour::kText);
  moveTo(console, enter_prompt::kLine);
  console.printLine(texts::kEnterLine);
  tutor.next = Step::AwaitEnter;
}

// Handles one key per step and names itself as next after a wrong one, so the prompt line is not
// redrawn.
Task<void> awaitEnter(Tutor& tutor) {
  Console& console = tutor.console;
  // On repeated passes the phase is unchanged, so the observer hears of it once.
  tutor.enterPhase(TutorPhase::EnterPrompt);
  tutor.progress.lastKey = co_await console.waitKey();
  if (tutor.progress.lastKey == kEnterKey) {
    console.clearScreen();
    tutor.next = Step::AskStartNumber;
    co_return;
  }
  // Only the word is repainted, over the line already there. The first wrong key uses
  // kFirstHighlight, the second kSecondHighlight, the third kFirstHighlight again.
  console.setColor(tutor.highlight);
  moveTo(console, enter_prompt::kWord);
  console.printLine(texts::kEnterWord);
  co_await console.beep();
  std::swap(tutor.highlight, tutor.otherHighlight);
  tutor.next = Step::AwaitEnter;
}

}  // namespace quindora
