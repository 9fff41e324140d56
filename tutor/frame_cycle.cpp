// The frame cycle: take a record, show it, read the reply and judge it.
#include "tutor/helpers.h"
#include "tutor/phases.h"

namespace quindora {
namespace {

constexpr std::string_view kPrompt = "  ";
constexpr std::string_view kPraise = "    CORRETO!  MUITO BEM!";
constexpr std::string_view kRejection = "   INCORRETO!  Tente outra vez.";
constexpr double kRejectionPause = 1.5;
constexpr int kClosingLabelLength = 4;

bool isClosingRecord(const FrameRecord& record) {
  return record.label == std::string(kClosingLabelLength, ' ');
}

// Both callers find the cursor in column 1 right after a line end, so it
// lands in column 2 of the same row.
void advanceCursor(Console& console) {
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  console.setColor(7);
  console.moveCursor(row, column + 1);
}

// The reply row with the reply re-printed in capitals from column 5.
void reprintReply(Tutor& tutor) {
  Console& console = tutor.console;
  console.moveCursor(tutor.state.answerRow - 1, 5);
  console.setColor(15);
  console.printLine(tutor.state.reply);
  console.setColor(7);
}

}  // namespace

void nextFrame(Tutor& tutor) {
  TutorState& state = tutor.state;
  state.current = tutor.table.nextRecord();
  state.textRows = textRowsOf(state.current.text, tutor.console);
  tutor.console.setColor(7);
  increment(state.questionCount, tutor.console);
  tutor.next = Step::ShowFrame;
}

void showFrame(Tutor& tutor) {
  if (isClosingRecord(tutor.state.current)) {
    tutor.next = Step::FinishCourse;
    return;
  }
  tutor.console.printLine(tutor.state.current.label + tutor.state.current.text);
  tutor.next = Step::AskAnswer;
}

void askAnswer(Tutor& tutor) {
  Console& console = tutor.console;
  TutorState& state = tutor.state;
  console.setColor(15);
  while (!console.pollKey().empty()) {
  }
  state.reply = console.readLine(kPrompt);
  console.setColor(7);
  state.reply = upperCase(state.reply);
  state.answerRow = static_cast<std::int16_t>(console.cursorRow());
  advanceCursor(console);

  const std::string answer = upperCase(state.current.answer);
  const std::string alternate = upperCase(state.current.alternateAnswer);
  if (state.reply.empty()) {
    console.moveCursor(state.answerRow - 1, 1);
    console.tone(555, 1);
    tutor.next = Step::AskAnswer;
  } else if (state.reply == "A" || state.reply == "F") {
    tutor.next = Step::OpenScorePanel;
  } else if (answer != state.reply && alternate != state.reply) {
    tutor.next = Step::WrongReply;
  } else if (alternate == state.reply) {
    tutor.next = Step::AlternateReply;
  } else {
    tutor.next = Step::RightReply;
  }
}

void rightReply(Tutor& tutor) {
  Console& console = tutor.console;
  console.printLine(std::string(20, ' '));
  reprintReply(tutor);
  console.moveCursor(tutor.state.answerRow - 1, 21);
  console.printLine(kPraise);
  console.printLine("");
  tutor.next = Step::NextFrame;
}

void alternateReply(Tutor& tutor) {
  Console& console = tutor.console;
  reprintReply(tutor);
  console.moveCursor(4);
  console.printText(cp860("A resposta está certa, mas o termo técnico correto é >>>>>> "));
  console.setColor(15);
  console.printLine(upperCase(tutor.state.current.answer));
  console.setColor(7);
  console.printLine("");
  tutor.next = Step::NextFrame;
}

void wrongReply(Tutor& tutor) {
  Console& console = tutor.console;
  TutorState& state = tutor.state;
  state.messageRow = static_cast<std::int16_t>(console.cursorRow());
  console.printLine(kRejection);
  increment(state.errorCount, console);
  advanceCursor(console);
  pause(console, kRejectionPause);

  // Blank the reply and the rejection, then go back to where the frame began.
  // A rejection on row 22 scrolled the viewport up by one row.
  if (state.messageRow > 21) {
    console.moveCursor(state.messageRow - 2, 3);
    console.printLine(std::string(60, ' '));
    console.moveCursor(state.messageRow - 1, 4);
    console.printLine(std::string(61, ' '));
    console.moveCursor(state.messageRow - state.textRows - 2, 1);
  } else {
    console.moveCursor(state.messageRow - 1, 3);
    console.printLine(std::string(61, ' '));
    console.moveCursor(state.messageRow, 4);
    console.printLine(std::string(61, ' '));
    console.moveCursor(state.messageRow - state.textRows - 1, 1);
  }
  tutor.next = Step::ShowFrame;
}

}  // namespace quindora
