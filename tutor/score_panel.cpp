// The end of the course and the score panel, where every run ends.
#include "tutor/helpers.h"
#include "tutor/phases.h"

namespace quindora {
namespace {

constexpr double kClosingPause = 5.0;

}  // namespace

void finishCourse(Tutor& tutor) {
  Console& console = tutor.console;
  TutorState& state = tutor.state;
  console.setColor(10);
  console.printLine(state.current.label + state.current.text);
  pause(console, kClosingPause);
  // Clears text rows 1 to 23, the top of row 24 and the instructions' top edge.
  console.fillBox(0, 378, 639, 0, 0);
  console.moveCursor(20, 1);
  console.setColor(7);
  // The line end after the second advice line scrolls it up to row 21.
  console.printLine("");
  console.printLine(state.closingLine1);
  console.printLine(state.closingLine2);
  tutor.table.rewind();
  tutor.next = Step::OpenScorePanel;
}

void openScorePanel(Tutor& tutor) {
  Console& console = tutor.console;
  TutorState& state = tutor.state;
  console.setTextViewport(1, 29);
  console.fillBox(0, 378, 639, 467, 0);
  console.drawBox(0, 378, 639, 454, 2);
  console.drawBox(2, 426, 637, 452, 2);
  // The record during which the panel opened was counted but not passed.
  --state.questionCount;

  console.moveCursor(28, 20);
  console.setColor(10);
  console.printText("PERGUNTAS:    ");
  console.printNumber(state.questionCount);
  console.printText("           ERROS:    ");
  console.printNumber(state.errorCount);

  while (!console.pollKey().empty()) {
  }

  console.moveCursor(25, 20);
  console.setColor(2);
  console.printLine("Para REINICIAR o programa tecle:  .");
  console.moveCursor(26, 20);
  console.printLine("Para ABANDONAR, responda apenas:  .");
  console.moveCursor(25, 53);
  console.setColor(15);
  console.printLine("R");
  console.moveCursor(26, 53);
  console.printLine("A");
  tutor.next = Step::AwaitPanelKey;
}

void awaitPanelKey(Tutor& tutor) {
  Console& console = tutor.console;
  tutor.state.lastKey = upperCase(console.waitKey());
  if (tutor.state.lastKey == "A") {
    console.clearScreen();
    console.endProgram();
  }
  if (tutor.state.lastKey == "R") {
    tutor.next = Step::Restart;
    return;
  }
  console.beep();
  tutor.next = Step::AwaitPanelKey;
}

}  // namespace quindora
