// Asking for the frame to start at, the answering instructions, and the seek
// of the frame table to that frame.
#include <cmath>
#include <string>

#include "console/codepage/codepage860.h"
#include "tutor/int16_arithmetic.h"
#include "tutor/layout_calls.h"
#include "tutor/phases.h"
#include "tutor/texts.h"

namespace quindora {
namespace {

namespace instructions = layout::instructions;
using layout::colour::kHighlight;
using layout::colour::kText;

constexpr float kFirstStartNumber = 1;

// " (1 a N) " for the course's N main frames, padded so that the number is
// typed from the same column whatever N.
std::string startRange(int mainFrames) {
  std::string range(texts::kStartRangeOpen);
  range += std::to_string(mainFrames);
  range += texts::kStartRangeClose;
  const auto width = static_cast<std::size_t>(layout::start_prompt::kRangeWidth);
  if (range.size() < width) range.resize(width, ' ');
  return range;
}

}  // namespace

Task<void> askStartNumber(Tutor& tutor) {
  Console& console = tutor.console;
  RunProgress& progress = tutor.progress;
  console.setColor(kHighlight);
  moveTo(console, layout::start_prompt::kTypedNumber);
  // The number typed in the previous pass.
  console.printLine(std::string(layout::start_prompt::kTypedNumberWidth, ' '));
  moveTo(console, layout::start_prompt::kQuestion);
  console.printText(utf8ToCp860(texts::kStartQuestion));
  console.setColor(kText);
  progress.questionCount = 0;
  progress.errorCount = 0;
  progress.seekCount = 0;
  tutor.enterPhase(TutorPhase::StartSelection);
  const std::string range = startRange(tutor.course.mainFrames);
  progress.startNumber = co_await console.readNumber(range);
  // Fractions are dropped, never carried up: 7.9 gives 7, -3.2 gives 3.
  progress.startNumber = std::floor(std::fabs(progress.startNumber));
  if (progress.startNumber < kFirstStartNumber || progress.startNumber > static_cast<float>(tutor.course.mainFrames)) {
    co_await console.beep();
    tutor.next = Step::AskStartNumber;
    co_return;
  }
  tutor.next = Step::ShowInstructions;
}

void showInstructions(Tutor& tutor) {
  Console& console = tutor.console;
  console.clearScreen();

  moveTo(console, instructions::kBlanksLine);
  console.setColor(kText);
  console.printText(utf8ToCp860(texts::kBlanksHint));
  console.setColor(kHighlight);
  console.printLine(texts::kBlanksHintEnd);
  console.setColor(kText);

  moveTo(console, instructions::kAccentsLine);
  console.printText(texts::kAccentsHint);
  console.setColor(kHighlight);
  console.printText(texts::kAccentsHintCedilla);
  console.setColor(kText);
  console.printText(texts::kAccentsHintAnd);
  console.setColor(kHighlight);
  console.printLine(texts::kAccentsHintEnd);

  moveTo(console, instructions::kQuitLine);
  console.setColor(kText);
  console.printText(texts::kQuitHint);
  console.setColor(kHighlight);
  // The viewport's bottom row here: no line end.
  console.printText(texts::kQuitHintEnd);

  drawBox(console, instructions::kOuterBox);
  drawBox(console, instructions::kAccentsBox);

  tutor.progress.viewportBottom = layout::text_area::kBottom;
  console.setTextViewport(layout::text_area::kTop, tutor.progress.viewportBottom);
  tutor.next = Step::SeekStartFrame;
}

void seekStartFrame(Tutor& tutor) {
  RunProgress& progress = tutor.progress;
  // A table that runs out halts the program: the seek stops there.
  while (!tutor.console.halted() && labelNumber(progress.current.label) < progress.startNumber) {
    increment(progress.seekCount, tutor.console);
    progress.current = tutor.table.nextRecord();
  }
  tutor.table.rewind();
  for (int i = 1; i < progress.seekCount; ++i) progress.current = tutor.table.nextRecord();
  moveTo(tutor.console, layout::text_area::kFirstFrame);
  if (TutorObserver* observer = tutor.listening()) observer->runStarted(static_cast<int>(progress.startNumber));
  tutor.next = Step::NextFrame;  // the frame cycle begins
}

}  // namespace quindora
