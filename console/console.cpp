/*
 * Carries out the program's screen, keyboard and sound requests on a screen model, a key buffer
 * and a backend. Device input passes through take, which buffers keys and records a break as a
 * flag. A waiting coroutine is resumed by deliver once a key is ready, or by sliceOver after a
 * slice of time. A break or a failed screen call puts up a closing message and waits for one last
 * key. Endings travel as exceptions, so the functions that raise them do not return to their
 * callers.
 */
#include "console/console.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "console/program_end.h"

namespace quindora {
namespace {

std::string codeLocation(int line, RuntimeError error) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", 0x0FB6, (0x0040 + line * 0x1C + static_cast<int>(error) * 2) & 0xFFFF);
  return text;
}

}  // namespace

Console::Console(Backend& backend) : backend_(backend) {}

void Console::restart() {
  check(screen_.setMode(Mode::Mode640x480));
  editor_ = LineEditor{};
  buffer_.clear();
  breakPending_ = false;
  ending_ = false;
  closeStatus_ = 0;
  endReason_ = EndReason::Quit;
  errorLine_ = 1;
  wait_ = Wait::None;
  lastKey_ = false;
  waiting_ = {};
}

// A refused screen call ends in fatalError, which throws, so code after a check runs only on
// success.
void Console::check(bool ok) {
  if (!ok) fatalError(RuntimeError::IllegalFunctionCall);
}

void Console::setMode(Mode mode) { check(screen_.setMode(mode)); }
void Console::clearScreen() { screen_.clearScreen(); }
void Console::setColor(int colour) { check(screen_.setColour(colour)); }
void Console::moveCursor(int row, int column) { check(screen_.moveCursor(row, column)); }
void Console::moveCursor(int column) { check(screen_.moveCursor(column)); }
void Console::printText(std::string_view text) { screen_.printText(text); }
void Console::printLine(std::string_view text) { screen_.printLine(text); }
void Console::printNumber(std::int16_t n) { screen_.printNumber(n); }
void Console::setTextViewport(int top, int bottom) { check(screen_.setTextViewport(top, bottom)); }
void Console::drawBox(int x1, int y1, int x2, int y2, int colour) { check(screen_.drawBox(x1, y1, x2, y2, colour)); }
void Console::fillBox(int x1, int y1, int x2, int y2, int colour) { check(screen_.fillBox(x1, y1, x2, y2, colour)); }

void Console::present() {
  if (screen_.dirty()) backend_.present(screen_, screen_.takeDirty());
}

void Console::take(InputEvent event) {
  switch (event.type) {
    case InputEvent::Type::Key:
      // A key that finds the buffer full is lost; a break is held outside the buffer and still
      // gets through.
      if (!buffer_.full()) buffer_.push(event.key);
      break;
    case InputEvent::Type::Break:
      breakPending_ = true;
      break;
    case InputEvent::Type::Close:
      // Closed during a report, the program ends as the report would have.
      finish(closeStatus_, ending_ ? endReason_ : EndReason::Closed);
    case InputEvent::Type::EndOfInput:
      screen_.setMark(std::nullopt);
      present();
      // Script input that runs out during an error report still gives status 1, because
      // hitAnyKeyAndEnd stores the status before it reads more input.
      throw ProgramEnd{closeStatus_, EndReason::ScriptEnded};
  }
}

void Console::pump() {
  while (auto event = backend_.pollEvent()) take(*event);
}

void Console::suspend(Wait wait, co::coroutine_handle<> waiting) {
  wait_ = wait;
  waiting_ = waiting;
}

void Console::resumeWaiting() {
  wait_ = Wait::None;
  // The handle is cleared before resuming, because the coroutine may suspend again and store a new
  // one, which clearing afterwards would wipe out.
  co::coroutine_handle<> waiting = std::exchange(waiting_, {});
  waiting.resume();
}

void Console::deliver(InputEvent event) {
  take(event);
  pump();
  if (!keyReady(stopOnBreak_)) {
    present();
    return;  // still waiting
  }
  // The wait for the last key has no coroutine behind it, so the program ends here instead of
  // resuming an empty handle.
  if (lastKey_) finish(closeStatus_, endReason_);
  resumeWaiting();
}

void Console::sliceOver() { resumeWaiting(); }

Key Console::popKey() { return buffer_.pop(); }

void Console::dropTypeAhead() {
  // Pumping first means that keys still held by the backend are dropped too. A break found there
  // stays pending.
  pump();
  buffer_.clear();
}

Task<std::string> Console::editLine(std::string_view prompt) {
  screen_.printRun(prompt);
  screen_.printRun("? ");
  editStart(editor_, screen_);
  backend_.cue(Backend::Cue::LineRead);
  for (EditOutcome outcome = EditOutcome::Editing; outcome != EditOutcome::Done;) {
    co_await awaitKey(true);
    // The break is tested before popKey, since a break can end the wait with no key in the buffer.
    outcome = breakPending_ ? EditOutcome::Break : editFeed(editor_, screen_, popKey());
    if (outcome == EditOutcome::Break) {
      editStop(editor_, screen_);
      reportBreak();
    }
    if (outcome == EditOutcome::Refused) co_await beep();
  }
  editEnter(editor_, screen_);
  screen_.endLine();
  backend_.cue(Backend::Cue::LineDone);
  co_return editor_.text;
}

void Console::refuseLine(ItemStatus status) {
  screen_.printLine("");
  if (status == ItemStatus::Overflow) screen_.printLine("Overflow");
  screen_.printLine("Redo from start");
}

Task<std::string> Console::readLine(std::string_view prompt) {
  for (;;) {
    LineItem item = parseLineItem(co_await editLine(prompt));
    if (item.status == ItemStatus::Accepted) co_return std::move(item.text);
    refuseLine(item.status);
  }
}

Task<float> Console::readNumber(std::string_view prompt) {
  for (;;) {
    const NumberItem item = parseNumberItem(co_await editLine(prompt));
    if (item.status == ItemStatus::Accepted) co_return item.value;
    refuseLine(item.status);
  }
}

Task<std::string> Console::waitKey() {
  backend_.cue(Backend::Cue::KeyWait);
  co_await awaitKey(false);
  const Key key = popKey();
  // Ctrl+Break during the wait shows once the next key has come.
  if (breakPending_) reportBreak();
  // A key whose ch is 0 gives a single zero byte here; only pollKey passes on the scan code.
  co_return std::string(1, static_cast<char>(key.ch));
}

std::string Console::pollKey() {
  pump();
  if (buffer_.empty()) return "";
  const Key key = popKey();
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  // A key without a character comes as two bytes, zero and then its scan code, while an empty
  // string means no key.
  return std::string{'\0', static_cast<char>(key.scan)};
}

float Console::clockSeconds() {
  const double seconds = backend_.clockSeconds();
  // Rounds to hundredths, halves upward: 100.456 becomes 100.46.
  return static_cast<float>(std::floor(seconds * 100.0 + 0.5) / 100.0);
}

Task<void> Console::waitForTone() {
  while (backend_.toneSounding()) {
    // A break during the tone is reported within a slice and, by throwing, abandons the wait.
    checkBreak();
    co_await waitSlice();
  }
}

Task<void> Console::beep() {
  co_await waitForTone();
  backend_.bell();
}

Task<void> Console::tone(double hz, double ticks) {
  co_await waitForTone();
  // Catches a break that came during the last slice, or when no tone was sounding and the loop
  // made no check.
  checkBreak();
  backend_.startTone(hz, ticks);
}

void Console::checkBreak() {
  pump();
  if (breakPending_) reportBreak();
}

void Console::reportBreak() {
  breakPending_ = false;
  buffer_.clear();
  screen_.setMark(std::nullopt);
  const int row = screen_.cursorRow();
  // The message goes after the last text on the row, so it does not overwrite what stands there,
  // wherever the cursor was.
  screen_.placeCursor(Cell{row, screen_.lastTextColumn(row) + 1});
  screen_.printText("*Break*");
  screen_.endLine();
  screen_.printText("Hit any key to return to system");
  hitAnyKeyAndEnd(0, EndReason::Break);
}

void Console::fatalError(RuntimeError error) {
  if (ending_) finish(1, EndReason::RuntimeError);  // an error while reporting one
  ending_ = true;
  screen_.setMark(std::nullopt);
  screen_.endLine();
  std::string message(runtimeErrorMessage(error));
  message += " in line " + std::to_string(errorLine_) + " of module QUINDORA at address " + codeLocation(errorLine_, error);
  screen_.printText(message);
  screen_.endLine();
  screen_.endLine();
  screen_.printText("Hit any key to return to system");
  hitAnyKeyAndEnd(1, EndReason::RuntimeError);
}

void Console::hitAnyKeyAndEnd(int status, EndReason reason) {
  // These three are set before dropTypeAhead, which may take a Close event and end the program
  // with them.
  ending_ = true;
  closeStatus_ = status;
  endReason_ = reason;
  dropTypeAhead();
  // Cleared after the drop, which may itself have taken in a break.
  breakPending_ = false;
  backend_.cue(Backend::Cue::KeyWait);
  // Any key will do, Ctrl+Break included; none can be waiting now.
  stopOnBreak_ = true;
  lastKey_ = true;
  present();
  suspend(Wait::Event, {});
  // Unwinds the program's own calls while wait_ stays at Event, so the host can still deliver the
  // last key.
  throw ProgramEnding{};
}

void Console::endProgram() { finish(0, EndReason::Quit); }

// Sound is stopped and the final screen shown without its mark before the throw, as nothing after
// it runs here.
void Console::finish(int status, EndReason reason) {
  backend_.stopSound();
  screen_.setMark(std::nullopt);
  present();
  throw ProgramEnd{status, reason};
}

}  // namespace quindora
