/*
 * Applies a program's drawing, input and sound requests to the screen model and the device, and
 * parks the program's coroutine whenever it must wait. An awaiter stores the coroutine through
 * suspend; deliver then only records input in run_, and inputDelivered or sliceOver resumes the
 * stored handle. All of these steps share run_, so input has to be delivered before inputDelivered
 * is called. Both kinds of report end in hitAnyKeyAndEnd, which sets the halted flag that the
 * other methods test before acting.
 */
#include "console/console.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

// Four upper-case hex digits (printf's "%04X" of a 16-bit value, without
// printf, which would bring its floating-point half into the browser's wasm).
std::string hexWord(unsigned value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // The shifts bind tighter than &, and each mask keeps the index within the 16 digits.
  return {kDigits[value >> 12 & 0xF], kDigits[value >> 8 & 0xF], kDigits[value >> 4 & 0xF], kDigits[value & 0xF]};
}

std::string codeLocation(int line, RuntimeError error) {
  return hexWord(0x0FB6) + ":" + hexWord((0x0040 + line * 0x1C + static_cast<int>(error) * 2) & 0xFFFF);
}

}  // namespace

// Only a reference is kept, so the device must outlive the console.
Console::Console(Device& device) : device_(device) {}

void Console::restart() {
  check(screen_.setMode(Mode::Mode640x480));
  // This forgets a suspended program's handle without destroying the coroutine.
  run_ = RunState{};
}

void Console::check(bool ok) {
  // fatalError returns normally, so whatever a caller does after check still runs.
  if (!ok) fatalError(RuntimeError::IllegalFunctionCall);
}

// A halted program draws nothing more: its report, or its last screen, stays.
void Console::setMode(Mode mode) {
  if (!halted()) check(screen_.setMode(mode));
}
void Console::clearScreen() {
  if (!halted()) screen_.clearScreen();
}
void Console::setColor(int colour) {
  if (!halted()) check(screen_.setColour(colour));
}
void Console::moveCursor(int row, int column) {
  if (!halted()) check(screen_.moveCursor(row, column));
}
void Console::moveCursor(int column) {
  if (!halted()) check(screen_.moveCursor(column));
}
void Console::printText(std::string_view text) {
  if (!halted()) screen_.printText(text);
}
void Console::printLine(std::string_view text) {
  if (!halted()) screen_.printLine(text);
}
void Console::printNumber(std::int16_t n) {
  if (!halted()) screen_.printNumber(n);
}
void Console::setTextViewport(int top, int bottom) {
  if (!halted()) check(screen_.setTextViewport(top, bottom));
}
void Console::drawBox(int x1, int y1, int x2, int y2, int colour) {
  if (!halted()) check(screen_.drawBox(x1, y1, x2, y2, colour));
}
void Console::fillBox(int x1, int y1, int x2, int y2, int colour) {
  if (!halted()) check(screen_.fillBox(x1, y1, x2, y2, colour));
}

void Console::present() {
  if (screen_.dirty()) device_.present(screen_, screen_.takeDirty());
}

void Console::deliver(InputEvent event) {
  switch (event.type) {
    case InputEvent::Type::Key:
      // A key arriving when the buffer is full is lost.
      if (typedBeforeDrop(event)) break;
      if (!run_.buffer.full()) run_.buffer.push(event.key);
      break;
    case InputEvent::Type::Break:
      // Only a flag is set here: the report waits until the program next looks, so delivery never
      // changes the screen under a running program.
      run_.breakPending = true;
      break;
    case InputEvent::Type::Close:
      // Closed during a report, the program ends as the report would have.
      endWith(run_.closeStatus, run_.ending ? run_.endReason : EndReason::Closed);
      break;
    case InputEvent::Type::EndOfInput:
      screen_.setMark(std::nullopt);
      present();
      ended({run_.closeStatus, EndReason::ScriptEnded});
      break;
  }
}

void Console::suspend(Wait wait, co::coroutine_handle<> waiting) {
  run_.wait = wait;
  run_.waiting = waiting;
}

void Console::resumeWaiting() {
  run_.wait = Wait::None;
  // Wait and handle are cleared before resuming, because the program may reach its next wait
  // inside resume() and store new ones; clearing afterwards would erase them.
  co::coroutine_handle<> waiting = std::exchange(run_.waiting, {});
  waiting.resume();
}

void Console::inputDelivered() {
  if (run_.wait != Wait::Event) return;
  if (!keyReady(run_.stopOnBreak)) {
    present();
    return;  // still waiting
  }
  // The last wait has no coroutine handle, so it must end the program here and not reach
  // resumeWaiting.
  if (run_.lastKey) {
    endWith(run_.closeStatus, run_.endReason);
    return;
  }
  resumeWaiting();
}

void Console::sliceOver() {
  if (run_.wait == Wait::Slice) resumeWaiting();
}

Key Console::popKey() { return run_.buffer.pop(); }

void Console::dropTypeAhead() {
  if (!halted()) dropKeys();
}

// Has no halted test, unlike dropTypeAhead: once a report is up, a drop asked for by the program
// would take the key meant for that report.
void Console::dropKeys() {
  run_.buffer.clear();
  run_.droppedAt = device_.inputTime();
  tellLine(LineEditor{}, true);
}

bool Console::typedBeforeDrop(const InputEvent& event) const {
  // With a drop at 5.0, a key stamped 4.9 is discarded and one stamped 5.0 is kept. Events without
  // a stamp are always kept.
  return event.madeAt && run_.droppedAt && *event.madeAt < *run_.droppedAt;
}

void Console::tellLine(const LineEditor& editor, bool always) {
  LineEditor& told = run_.told;
  if (!always && editor.text == told.text && editor.cursor == told.cursor && editor.insertMode == told.insertMode) return;
  told.text = editor.text;
  told.cursor = editor.cursor;
  told.insertMode = editor.insertMode;
  // Into a buffer kept from call to call: no allocation a key once it has grown.
  std::string& text = run_.toldUtf8;
  text.clear();
  // The cast keeps bytes above 127 from turning negative where char is signed. Each byte becomes
  // one character, so the cursor still counts characters even when the UTF-8 text is longer.
  for (const char c : editor.text) appendUtf8(text, cp860ToUnicode(static_cast<std::uint8_t>(c)));
  device_.editedLine({text, editor.cursor, !editor.insertMode});
}

Task<std::string> Console::editLine(std::string_view prompt) {
  if (halted()) co_await HaltedWait{};
  screen_.printRun(prompt);
  screen_.printRun("? ");
  editStart(run_.editor, screen_);
  device_.cue(Device::Cue::LineRead);
  for (EditOutcome outcome = EditOutcome::Editing; outcome != EditOutcome::Done;) {
    co_await awaitKey(true);
    // A pending break is tested first: it goes ahead of keys still in the buffer, and the wait may
    // have ended with no key to pop.
    outcome = run_.breakPending ? EditOutcome::Break : editFeed(run_.editor, screen_, popKey());
    if (outcome == EditOutcome::Editing) tellLine(run_.editor);
    if (outcome == EditOutcome::Break) {
      editStop(run_.editor, screen_);
      reportBreak();  // which drops type-ahead: the device is told an empty line
      co_await HaltedWait{};
    }
    if (outcome == EditOutcome::Refused) co_await beep();
  }
  editEnter(run_.editor, screen_);
  tellLine(LineEditor{});
  screen_.endLine();
  device_.cue(Device::Cue::LineDone);
  co_return run_.editor.text;
}

void Console::refuseLine(ItemStatus status) {
  screen_.printLine("");
  if (status == ItemStatus::Overflow) screen_.printLine("Overflow");
  screen_.printLine("Redo from start");
}

// The prompt is printed again after each refused line, so the characters it views must live until
// the task finishes.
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
  if (halted()) co_await HaltedWait{};
  device_.cue(Device::Cue::KeyWait);
  // Passing false means Ctrl+Break alone does not end this wait.
  co_await awaitKey(false);
  const Key key = popKey();
  // Ctrl+Break during the wait shows once the next key has come.
  if (run_.breakPending) {
    reportBreak();
    co_await HaltedWait{};
  }
  co_return std::string(1, static_cast<char>(key.ch));
}

std::string Console::pollKey() {
  // The key after a report is for the report.
  if (halted() || run_.buffer.empty()) return "";
  const Key key = popKey();
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  // The list form keeps the leading zero character, giving a string of length 2; scan code 72
  // yields character 0 followed by 'H'.
  return std::string{'\0', static_cast<char>(key.scan)};
}

float Console::clockSeconds() {
  // Halted, the program reads no more: a headless device's clock moves at
  // every reading.
  if (halted()) return 0;
  const double seconds = device_.clockSeconds();
  // Rounds to the nearest hundredth: 12.3456 becomes 1235.06 before floor, then 12.35.
  return static_cast<float>(std::floor(seconds * 100.0 + 0.5) / 100.0);
}

Task<void> Console::waitForTone() {
  while (device_.toneSounding()) {
    checkBreak();
    // If checkBreak has just halted the program, this wait registers no handle, so the loop stops
    // here for good.
    co_await waitSlice();
  }
}

Task<void> Console::beep() {
  co_await waitForTone();
  if (halted()) co_await HaltedWait{};
  device_.bell();
}

Task<void> Console::tone(double hz, double ticks) {
  co_await waitForTone();
  checkBreak();
  if (halted()) co_await HaltedWait{};
  device_.startTone(hz, ticks);
}

void Console::checkBreak() {
  if (run_.breakPending && !halted()) reportBreak();
}

void Console::reportBreak() {
  run_.breakPending = false;
  run_.buffer.clear();
  screen_.setMark(std::nullopt);
  const int row = screen_.cursorRow();
  // The cursor may stand inside a line being edited; starting one column past the row's last text
  // keeps the report from overwriting it.
  screen_.placeCursor(Cell{row, screen_.lastTextColumn(row) + 1});
  screen_.printText("*Break*");
  screen_.endLine();
  screen_.printText("Hit any key to return to system");
  hitAnyKeyAndEnd(0, EndReason::Break);
}

void Console::fatalError(RuntimeError error) {
  // Halted, the program has said what ended it: the first report holds.
  if (halted()) return;
  run_.ending = true;
  screen_.setMark(std::nullopt);
  screen_.endLine();
  std::string message(runtimeErrorMessage(error));
  message += " in line " + std::to_string(run_.errorLine) + " of module QUINDORA at address " + codeLocation(run_.errorLine, error);
  screen_.printText(message);
  screen_.endLine();
  screen_.endLine();
  screen_.printText("Hit any key to return to system");
  hitAnyKeyAndEnd(1, EndReason::RuntimeError);
}

// Status is 0 after a break and 1 after a run-time error, and also serves if the window closes
// before a key comes. Clearing both the keys and the pending break makes keyReady false, so only
// new input can end the report.
void Console::hitAnyKeyAndEnd(int status, EndReason reason) {
  run_.ending = true;
  run_.closeStatus = status;
  run_.endReason = reason;
  dropKeys();
  run_.breakPending = false;
  device_.cue(Device::Cue::KeyWait);
  // Any key will do, Ctrl+Break included; none can be waiting now.
  run_.stopOnBreak = true;
  run_.lastKey = true;
  present();
  // The handle is empty because the program is still running at this point; it stops by itself at
  // its next wait.
  suspend(Wait::Event, {});
  run_.halted = true;
}

void Console::endProgram() {
  // While a report is up this does nothing, so the report still gets its key.
  if (!halted()) endWith(0, EndReason::Quit);
}

void Console::endWith(int status, EndReason reason) {
  // Keeps a later close or key from touching the speaker and screen again.
  if (run_.end) return;
  device_.stopSound();
  screen_.setMark(std::nullopt);
  present();
  ended({status, reason});
}

void Console::ended(ProgramOutcome outcome) {
  if (run_.end) return;
  run_.end = outcome;
  run_.halted = true;
  // With no wait set, later calls to inputDelivered and sliceOver return without resuming
  // anything.
  run_.wait = Wait::None;
  run_.waiting = {};
}

}  // namespace quindora
