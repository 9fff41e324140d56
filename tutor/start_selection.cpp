// Asking for the frame to start at, the answering instructions, and the seek
// of the frame table to that frame.
#include <cmath>

#include "tutor/helpers.h"
#include "tutor/phases.h"

namespace quindora {

void askStartNumber(Tutor& tutor) {
  Console& console = tutor.console;
  TutorState& state = tutor.state;
  console.setColor(15);
  console.moveCursor(1, 52);
  console.printLine(std::string(24, ' '));  // the number typed in the previous pass
  console.moveCursor(1, 1);
  console.printText(cp860("Indique o número da pergunta desejada: "));
  console.setColor(7);
  state.questionCount = 0;
  state.errorCount = 0;
  state.seekCount = 0;
  state.startNumber = console.readNumber(" (1 a 54) ");
  // Fractions are dropped, never carried up: 7.9 gives 7, -3.2 gives 3.
  state.startNumber = std::floor(std::fabs(state.startNumber));
  if (state.startNumber < 1 || state.startNumber > 54) {
    console.beep();
    tutor.next = Step::AskStartNumber;
    return;
  }
  tutor.next = Step::ShowInstructions;
}

void showInstructions(Tutor& tutor) {
  Console& console = tutor.console;
  console.clearScreen();

  console.moveCursor(25, 6);
  console.setColor(7);
  console.printText(cp860("Se a pergunta apresentar várias lacunas, responda apenas a"));
  console.setColor(15);
  console.printLine(" primeira!");
  console.setColor(7);

  console.moveCursor(27, 17);
  console.printText("Ao responder, despreze a ");
  console.setColor(15);
  console.printText("cedilha ");
  console.setColor(7);
  console.printText("e os ");
  console.setColor(15);
  console.printLine("acentos.");

  console.moveCursor(29, 13);
  console.setColor(7);
  console.printText("Para finalizar e abandonar o programa, responda apenas");
  console.setColor(15);
  // Row 29 is the viewport's bottom row here: no line end.
  console.printText(" A. ");

  console.drawBox(0, 378, 639, 467, 10);
  console.drawBox(120, 413, 520, 433, 7);

  tutor.state.viewportBottom = 22;
  console.setTextViewport(1, tutor.state.viewportBottom);
  tutor.next = Step::SeekStartFrame;
}

void seekStartFrame(Tutor& tutor) {
  TutorState& state = tutor.state;
  while (labelNumber(state.current.label) < state.startNumber) {
    increment(state.seekCount, tutor.console);
    state.current = tutor.table.nextRecord();
  }
  tutor.table.rewind();
  for (int i = 1; i < state.seekCount; ++i) state.current = tutor.table.nextRecord();
  tutor.console.moveCursor(2, 1);
  tutor.next = Step::NextFrame;  // the frame cycle begins
}

}  // namespace quindora
