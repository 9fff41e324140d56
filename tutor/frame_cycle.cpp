// The frame cycle: take a record, show it, read the reply and judge it.
#include "console/codepage/codepage860.h"
#include "tutor/closing_record.h"
#include "tutor/int16_arithmetic.h"
#include "tutor/layout_calls.h"
#include "tutor/pause.h"
#include "tutor/phases.h"
#include "tutor/reply_judgement.h"
#include "tutor/texts.h"
#include "tutor/upper_case.h"

namespace quindora {
namespace {

namespace reply_row = layout::reply_row;
using layout::colour::kHighlight;
using layout::colour::kText;

constexpr double kRejectionPause = 1.5;
constexpr double kEmptyReplyHz = 555;
constexpr double kEmptyReplyTicks = 1;

// Both callers find the cursor in column 1 right after a line end, so it
// lands in column 2 of the same row.
void advanceCursor(Console& console) {
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  console.setColor(kText);
  console.moveCursor(row, column + 1);
}

// The reply, one row above the cursor row after it was read, re-printed in capitals.
void reprintReply(Tutor& tutor) {
  Console& console = tutor.console;
  console.moveCursor(tutor.frame.answerRow - 1, reply_row::kReplyColumn);
  console.setColor(kHighlight);
  console.printLine(tutor.frame.reply);
  console.setColor(kText);
}

}  // namespace

// Draws the next record and resets the per-frame state. Like the other steps, it names its
// successor in tutor.next: a right or alternate reply leads back here, while a wrong one returns
// to showFrame with the same record.
void nextFrame(Tutor& tutor) {
  tutor.frame = FrameScratch{};  // nothing of the last frame carries over
  RunProgress& progress = tutor.progress;
  progress.current = tutor.table.nextRecord();
  tutor.frame.textRows = textRowsOf(progress.current.text, tutor.console);
  tutor.console.setColor(kText);
  // The closing record is counted too, because showFrame recognises it only after this step.
  increment(progress.questionCount, tutor.console);
  tutor.next = Step::ShowFrame;
}

void showFrame(Tutor& tutor) {
  const FrameRecord& current = tutor.progress.current;
  if (isClosingRecord(current)) {
    tutor.next = Step::FinishCourse;
    return;
  }
  tutor.console.printLine(current.label + current.text);
  TutorObserver* observer = tutor.listening();
  // A frame shown again after a wrong reply is not reported twice: told stays set until nextFrame
  // replaces the scratch.
  if (observer && !tutor.frame.told) observer->frameAsked(cp860ToUtf8(current.label));
  tutor.frame.told = true;
  tutor.next = Step::AskAnswer;
}

Task<void> askAnswer(Tutor& tutor) {
  Console& console = tutor.console;
  FrameScratch& frame = tutor.frame;
  const FrameRecord& current = tutor.progress.current;
  console.setColor(kHighlight);
  // Keys pressed before the prompt would otherwise be read as part of the reply.
  console.dropTypeAhead();
  tutor.enterPhase(TutorPhase::Reply);
  // Timed for the observer only: every reading moves the headless clock.
  const double asked = tutor.listening() ? console.clockSeconds() : 0;
  const std::string typed = co_await console.readLine(texts::kAnswerPrompt);
  console.setColor(kText);
  frame.reply = upperCase(typed);
  // The cursor now stands on the row below the reply, so later steps find the reply at answerRow -
  // 1.
  frame.answerRow = static_cast<std::int16_t>(console.cursorRow());
  advanceCursor(console);

  Verdict verdict = Verdict::Wrong;  // for the observer
  switch (judgeReply(typed, current)) {
    case Judgement::Empty:
      // Puts the next prompt over the present one: with answerRow 10 it is asked again in row 9.
      // The frame is not re-printed, and the observer is not told of an empty reply.
      console.moveCursor(frame.answerRow - 1, reply_row::kPromptColumn);
      co_await console.tone(kEmptyReplyHz, kEmptyReplyTicks);
      tutor.next = Step::AskAnswer;
      co_return;
    case Judgement::Quit:
      tutor.next = Step::OpenScorePanel;
      co_return;
    case Judgement::Wrong:
      tutor.next = Step::WrongReply;
      break;
    case Judgement::Alternate:
      tutor.next = Step::AlternateReply;
      verdict = Verdict::Alternate;
      break;
    case Judgement::Right:
      tutor.next = Step::RightReply;
      verdict = Verdict::Right;
      break;
  }
  if (TutorObserver* observer = tutor.listening()) {
    double seconds = console.clockSeconds() - asked;
    // Past midnight the clock starts again from 0: asked at 86390 and answered at 5 gives -86385,
    // which becomes 15.
    if (seconds < 0) seconds += Console::kSecondsPerDay;
    observer->replyJudged(cp860ToUtf8(current.label), cp860ToUtf8(typed), verdict, seconds);
  }
}

void rightReply(Tutor& tutor) {
  Console& console = tutor.console;
  console.printLine(std::string(reply_row::kSpacerWidth, ' '));
  reprintReply(tutor);
  // The reply starts in column 5 and the praise in 21, so the praise covers a long reply from its
  // 17th character on.
  console.moveCursor(tutor.frame.answerRow - 1, reply_row::kPraiseColumn);
  console.printLine(texts::kPraise);
  console.printLine("");
  tutor.next = Step::NextFrame;
}

void alternateReply(Tutor& tutor) {
  Console& console = tutor.console;
  reprintReply(tutor);
  // Sets just the column, as the line end in reprintReply has already brought the cursor below the
  // reply.
  console.moveCursor(reply_row::kCorrectionColumn);
  // The fixed text is UTF-8 and needs converting; the record's answer is in code page 860 already.
  console.printText(utf8ToCp860(texts::kCorrection));
  console.setColor(kHighlight);
  console.printLine(upperCase(tutor.progress.current.answer));
  console.setColor(kText);
  console.printLine("");
  tutor.next = Step::NextFrame;
}

Task<void> wrongReply(Tutor& tutor) {
  Console& console = tutor.console;
  FrameScratch& frame = tutor.frame;
  // Taken before the rejection is printed, since its line end may scroll the area and the branches
  // below need the row it was printed in.
  frame.messageRow = static_cast<std::int16_t>(console.cursorRow());
  console.printLine(texts::kRejection);
  // Counts rejections, not frames: three wrong replies to one frame add three.
  increment(tutor.progress.errorCount, console);
  advanceCursor(console);
  co_await pause(console, kRejectionPause);

  // Blank the reply and the rejection, then go back to where the frame began.
  // A rejection on the text area's bottom row scrolled it up by one row.
  if (frame.messageRow >= layout::text_area::kBottom) {
    // With messageRow 22 and a two-row text, the scroll leaves the reply in row 20, the rejection
    // in row 21 and the frame's start in row 18.
    console.moveCursor(frame.messageRow - 2, reply_row::kReplyEraserColumn);
    console.printLine(std::string(reply_row::kReplyEraserWidthScrolled, ' '));
    console.moveCursor(frame.messageRow - 1, reply_row::kRejectionEraserColumn);
    console.printLine(std::string(reply_row::kRejectionEraserWidth, ' '));
    console.moveCursor(frame.messageRow - frame.textRows - 2, reply_row::kRepeatedFrameColumn);
  } else {
    console.moveCursor(frame.messageRow - 1, reply_row::kReplyEraserColumn);
    console.printLine(std::string(reply_row::kReplyEraserWidth, ' '));
    console.moveCursor(frame.messageRow, reply_row::kRejectionEraserColumn);
    console.printLine(std::string(reply_row::kRejectionEraserWidth, ' '));
    // Unscrolled, messageRow 10 and two text rows give 10 - 2 - 1 = 7: the frame in rows 7 and 8,
    // the reply in 9, the rejection in 10.
    console.moveCursor(frame.messageRow - frame.textRows - 1, reply_row::kRepeatedFrameColumn);
  }
  tutor.next = Step::ShowFrame;
}

}  // namespace quindora
