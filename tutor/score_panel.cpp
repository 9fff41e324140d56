// The end of the course and the score panel, where every run ends.
#include "tutor/closing_record.h"
#include "tutor/layout_calls.h"
#include "tutor/pause.h"
#include "tutor/phases.h"
#include "tutor/texts.h"
#include "tutor/upper_case.h"

namespace quindora {
namespace {

namespace panel = layout::score_panel;
namespace course_end = layout::course_end;

constexpr double kClosingPause = 5.0;

}  // namespace

Task<void> finishCourse(Tutor& tutor) {
  Console& console = tutor.console;
  RunProgress& progress = tutor.progress;
  console.setColor(course_end::kClosingColour);
  console.printLine(progress.current.label + progress.current.text);
  co_await pause(console, kClosingPause);
  // Clears text rows 1 to 23, the top of row 24 and the instructions' top edge.
  fillBox(console, course_end::kCleared);
  moveTo(console, course_end::kAdvice);
  console.setColor(layout::colour::kText);
  // The line end after the second advice line scrolls it up to row 21.
  console.printLine("");
  console.printLine(progress.closingLine1);
  console.printLine(progress.closingLine2);
  tutor.table.rewind();
  tutor.next = Step::OpenScorePanel;
}

void openScorePanel(Tutor& tutor) {
  Console& console = tutor.console;
  RunProgress& progress = tutor.progress;
  console.setTextViewport(panel::kViewportTop, panel::kViewportBottom);
  fillBox(console, panel::kCleared);
  drawBox(console, panel::kOuterFrame);
  drawBox(console, panel::kCountsFrame);
  // The record during which the panel opened was counted but not passed.
  --progress.questionCount;

  if (TutorObserver* observer = tutor.listening()) {
    observer->panelOpened(progress.questionCount, progress.errorCount, isClosingRecord(progress.current));
  }

  moveTo(console, panel::kCounts);
  console.setColor(panel::kCountsColour);
  console.printText(texts::kQuestionsLabel);
  console.printNumber(progress.questionCount);
  console.printText(texts::kErrorsLabel);
  console.printNumber(progress.errorCount);

  console.dropTypeAhead();

  moveTo(console, panel::kRestartLine);
  console.setColor(panel::kLinesColour);
  console.printLine(texts::kRestartLine);
  moveTo(console, panel::kQuitLine);
  console.printLine(texts::kQuitLine);
  moveTo(console, panel::kRestartKey);
  console.setColor(layout::colour::kHighlight);
  console.printLine(texts::kRestartKey);
  moveTo(console, panel::kQuitKey);
  console.printLine(texts::kQuitKey);
  tutor.next = Step::AwaitPanelKey;
}

Task<void> awaitPanelKey(Tutor& tutor) {
  Console& console = tutor.console;
  tutor.enterPhase(TutorPhase::ScorePanel);
  tutor.progress.lastKey = upperCase(co_await console.waitKey());
  if (tutor.progress.lastKey == texts::kQuitKey) {
    console.clearScreen();
    console.endProgram();
  }
  if (tutor.progress.lastKey == texts::kRestartKey) {
    tutor.next = Step::Restart;
    co_return;
  }
  co_await console.beep();
  tutor.next = Step::AwaitPanelKey;
}

}  // namespace quindora
