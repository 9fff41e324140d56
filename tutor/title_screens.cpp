// The credits screen in 640x200 and the ENTER prompt in 640x480.
#include "content/course.h"
#include "tutor/helpers.h"
#include "tutor/phases.h"

namespace quindora {
namespace {

struct CreditPlace {
  int line;  // credits line
  int row;
  int column;
};

void printCredit(Console& console, const CreditPlace& place) {
  console.moveCursor(place.row, place.column);
  console.printLine(creditLine(place.line));
}

}  // namespace

void showCredits(Tutor& tutor) {
  Console& console = tutor.console;
  console.clearScreen();
  console.setMode(Mode::Mode640x200);

  console.drawBox(0, 0, 639, 193, 2);    // the whole screen
  console.fillBox(4, 2, 635, 18, 2);     // top band, under the title
  console.fillBox(4, 52, 635, 70, 2);    // band under the department
  console.drawBox(4, 20, 635, 50, 2);    // around the institution
  console.drawBox(4, 135, 635, 145, 2);  // three nested outlines
  console.drawBox(7, 137, 632, 143, 2);
  console.drawBox(10, 139, 629, 141, 2);

  // Institution, faculty and department, in the colour the mode switch left.
  printCredit(console, {1, 4, 18});
  console.moveCursor(5, 28);
  console.printText(creditLine(2));
  console.printLine("");
  printCredit(console, {3, 6, 23});

  console.setColor(7);
  for (const CreditPlace& place : {CreditPlace{4, 10, 22}, CreditPlace{5, 11, 34}, CreditPlace{6, 12, 22}}) {
    printCredit(console, place);
  }

  console.setColor(2);
  console.moveCursor(14, 14);
  console.printLine(cp860("Este programa é a transcrição do livro de Instrução Programada de:"));
  printCredit(console, {8, 15, 14});
  printCredit(console, {9, 16, 16});
  // The book's title again, over the citation, so that it stands out.
  console.moveCursor(15, 42);
  console.setColor(7);
  console.printLine(creditLine(10));
  console.setColor(2);
  printCredit(console, {11, 21, 9});
  printCredit(console, {12, 22, 9});
  // Row 24 is the viewport's bottom row: a line end would scroll the screen.
  console.moveCursor(24, 5);
  console.printText(creditLine(13));
  printCredit(console, {14, 1, 35});

  tutor.state.closingLine1 = cp860("     Dez por cento de respostas incorretas é tolerado.");
  tutor.state.closingLine2 = cp860("     Superior a este índice, recomenda-se REINICIAR o programa.");

  tutor.state.lastKey = console.waitKey();
  tutor.next = Step::ShowEnterPrompt;
}

void showEnterPrompt(Tutor& tutor) {
  Console& console = tutor.console;
  console.setMode(Mode::Mode640x480);
  console.clearScreen();
  tutor.highlight = 12;
  tutor.otherHighlight = 15;
  console.setColor(7);
  console.moveCursor(13, 26);
  console.printLine("Tecle  ENTER  para prosseguir.");
  tutor.next = Step::AwaitEnter;
}

void awaitEnter(Tutor& tutor) {
  Console& console = tutor.console;
  tutor.state.lastKey = console.waitKey();
  if (tutor.state.lastKey == "\r") {
    console.clearScreen();
    tutor.next = Step::AskStartNumber;
    return;
  }
  console.setColor(tutor.highlight);
  console.moveCursor(13, 33);
  console.printLine("ENTER");
  console.beep();
  std::swap(tutor.highlight, tutor.otherHighlight);
  tutor.next = Step::AwaitEnter;
}

}  // namespace quindora
