// The console: the display, keyboard, clock and speaker as the tutor uses
// them, over any backend. It checks every argument, reports run-time errors
// and Ctrl+Break, and ends the program.
//
// Its waits are awaited (a key, a line, a slice of time, a tone's end): the
// program's task suspends there, and whoever drives it (a ProgramRun, for
// its host) sees what it waits for (waiting()), gets that from the device
// and hands it over (deliver, sliceOver), which resumes the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/key_buffer.h"
#include "console/line_editor.h"
#include "console/line_items.h"
#include "console/program_end.h"
#include "console/runtime_error.h"
#include "console/screen_model.h"
#include "console/task.h"

namespace quindora {

class Console final : public FatalErrorSink {
 public:
  explicit Console(Backend& backend);

  // Starts over as a console just made on the same backend: the screen
  // cleared in the first mode, no keys waiting, no Ctrl+Break pending, no
  // error being reported. Cheaper than making a console, which allocates a
  // whole screen: the fuzz targets run one program an input this way.
  void restart();

  // Display
  void setMode(Mode mode);
  void clearScreen();
  void setColor(int colour);
  void moveCursor(int row, int column);
  void moveCursor(int column);
  void printText(std::string_view text);
  void printLine(std::string_view text);
  void printNumber(std::int16_t n);
  void setTextViewport(int top, int bottom);
  void drawBox(int x1, int y1, int x2, int y2, int colour);
  void fillBox(int x1, int y1, int x2, int y2, int colour);
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorColumn() const { return screen_.cursorColumn(); }

  // Keyboard
  Task<std::string> readLine(std::string_view prompt);
  Task<float> readNumber(std::string_view prompt);
  // One character without echo; character 0 alone for keys without one.
  Task<std::string> waitKey();
  // "" when no key waits; else the key's character, or character 0 and its scan code.
  std::string pollKey();
  // Throws away every key typed and not yet read, as reading them with
  // pollKey until none is left would. A Ctrl+Break among them stays pending.
  void dropTypeAhead();

  // Clock: seconds since midnight in hundredths, advancing with the tick.
  float clockSeconds();
  // The clock's day: it returns to 0 after this many seconds.
  static constexpr double kSecondsPerDay = kClockSecondsPerDay;
  // Between two clock readings of a wait: show the screen and let a slice
  // of time pass (co_await it). Input that arrived meanwhile is taken in by
  // checkBreak.
  struct SliceWait {
    Console& console;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> waiting) {
      console.present();
      console.suspend(Wait::Slice, waiting);
    }
    void await_resume() const noexcept {}
  };
  SliceWait waitSlice() { return SliceWait{*this}; }

  // Speaker: each waits for the tone before it to end.
  Task<void> beep();
  Task<void> tone(double hz, double ticks);

  // Ctrl+Break typed since the last look ends the program here.
  void checkBreak();
  // The program line that run-time errors report.
  void setErrorLine(int line) { errorLine_ = line; }
  [[noreturn]] void fatalError(RuntimeError error) override;
  [[noreturn]] void endProgram();

  const ScreenModel& screen() const { return screen_; }
  // Show what changed since the last call.
  void present();

  // For the driver of the program: what the program waits for now. Event:
  // the device's next input event, to deliver; Slice: a slice of time
  // (Backend::sleepSlice), then sliceOver; None: it runs, or has ended.
  using Wait = ProgramWait;
  Wait waiting() const { return wait_; }
  // The input event the program waits for; resumes it once the key it
  // waits for is there. The program's end (the window closed, a script run
  // out, the key after a report) is thrown from here as ProgramEnd.
  void deliver(InputEvent event);
  // The slice of time has passed: resumes the program.
  void sliceOver();

 private:
  void check(bool ok);
  void take(InputEvent event);
  void pump();
  // Until a key is in the buffer (or Ctrl+Break, when `stopOnBreak`):
  // awaited without a frame of its own, since every key read passes here.
  struct KeyWait {
    Console& console;
    bool stopOnBreak;
    bool await_ready() {
      console.pump();
      return console.keyReady(stopOnBreak);
    }
    void await_suspend(co::coroutine_handle<> waiting) {
      console.stopOnBreak_ = stopOnBreak;
      console.present();
      console.suspend(Wait::Event, waiting);
    }
    void await_resume() const noexcept {}
  };
  KeyWait awaitKey(bool stopOnBreak) { return KeyWait{*this, stopOnBreak}; }
  bool keyReady(bool stopOnBreak) const { return !buffer_.empty() || (stopOnBreak && breakPending_); }
  void suspend(Wait wait, co::coroutine_handle<> waiting);
  void resumeWaiting();
  Key popKey();
  Task<void> waitForTone();
  // Prompts and edits one line until Enter; returns it as typed.
  Task<std::string> editLine(std::string_view prompt);
  // Says why a line is typed again, below it.
  void refuseLine(ItemStatus status);
  [[noreturn]] void reportBreak();
  // Puts up the last wait, for any key, and leaves the program's task
  // with ProgramEnding; the key ends the program.
  [[noreturn]] void hitAnyKeyAndEnd(int status, EndReason reason);
  [[noreturn]] void finish(int status, EndReason reason);

  Backend& backend_;
  ScreenModel screen_;
  LineEditor editor_;
  KeyBuffer buffer_;  // keys typed and not yet read
  bool breakPending_ = false;
  bool ending_ = false;
  int closeStatus_ = 0;
  EndReason endReason_ = EndReason::Quit;  // of the report under way
  int errorLine_ = 1;
  Wait wait_ = Wait::None;
  bool stopOnBreak_ = false;           // of the key wait under way
  bool lastKey_ = false;               // the key wait is the last one, after a report
  co::coroutine_handle<> waiting_;     // the program, suspended; none for the last wait
};

}  // namespace quindora
