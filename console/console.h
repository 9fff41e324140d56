// The console: the display, keyboard, clock and speaker as the tutor uses
// them, over any device. It checks every argument, reports run-time errors
// and Ctrl+Break, and ends the program.
//
// Its waits are awaited (a key, a line, a slice of time, a tone's end): the
// program's task suspends there, and its driver (console/program_driver.h)
// sees what it waits for (waiting()), is handed the input that arrives
// (deliver) and lets it go on (inputDelivered, sliceOver). It never takes
// input from the device itself.
//
// Ending the program (a run-time error's report, Ctrl+Break's, the end
// itself) halts it: the call returns, but from then on the console does
// nothing the program asks (it draws, sounds, reads and tells nothing) and
// its next wait is never over, so the program's task stays suspended there
// until its driver, seeing the console halted, destroys it.
#pragma once

#include <cstdint>
#include <optional>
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

// What a program waits for; its host gets it from the device. Event: the
// next input event; Slice: a slice of time; None: it runs, or has ended.
enum class ProgramWait { None, Event, Slice };

class Console final : public FatalErrorSink {
 public:
  explicit Console(Device& device);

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
  // pollKey until none is left would: all that has arrived, and any key
  // stamped earlier that the device hands on later. A Ctrl+Break among them
  // stays pending.
  void dropTypeAhead();

  // Clock: seconds since midnight in hundredths, advancing with the tick.
  float clockSeconds();
  // The clock's day: it returns to 0 after this many seconds.
  static constexpr double kSecondsPerDay = kClockSecondsPerDay;
  // Between two clock readings of a wait: show the screen and let a slice
  // of time pass (co_await it). Input that arrived meanwhile has been
  // delivered before it goes on (checkBreak sees a Ctrl+Break among it).
  struct SliceWait {
    Console& console;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> waiting) {
      if (console.halted()) return;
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
  void setErrorLine(int line) { run_.errorLine = line; }
  // Both halt the program: a report's last wait is up, or it has ended.
  void fatalError(RuntimeError error) override;
  void endProgram();

  // The program may not go on: a report is up (its last wait, for the key
  // that ends the program) or it has ended. Whatever it does next is not
  // done, and its next wait never ends.
  bool halted() const { return run_.halted; }
  // How it ended, once it has (the key after a report, the window closed,
  // a script run out, the learner's leaving).
  const std::optional<ProgramOutcome>& end() const { return run_.end; }

  const ScreenModel& screen() const { return screen_; }
  // Show what changed since the last call.
  void present();

  // For the driver of the program: what the program waits for now. Event:
  // input, to deliver; Slice: a slice of time, then sliceOver; None: it
  // runs, or has ended.
  using Wait = ProgramWait;
  Wait waiting() const { return run_.wait; }
  // An input event that has arrived, kept until the program reads it; the
  // program does not go on. The window closed or a script run out ends the
  // program here.
  void deliver(InputEvent event);
  // Everything that arrived has been delivered: resumes the program if it
  // waits for an event and what it waits for is there. The key after a
  // report ends the program here.
  void inputDelivered();
  // The slice of time has passed: resumes the program.
  void sliceOver();

 private:
  void check(bool ok);
  // Until a key is in the buffer (or Ctrl+Break, when `stopOnBreak`):
  // awaited without a frame of its own, since every key read passes here.
  struct KeyWait {
    Console& console;
    bool stopOnBreak;
    bool await_ready() const { return !console.halted() && console.keyReady(stopOnBreak); }
    void await_suspend(co::coroutine_handle<> waiting) {
      if (console.halted()) return;
      console.run_.stopOnBreak = stopOnBreak;
      console.present();
      console.suspend(Wait::Event, waiting);
    }
    void await_resume() const noexcept {}
  };
  KeyWait awaitKey(bool stopOnBreak) { return KeyWait{*this, stopOnBreak}; }
  // Where a task of the console stops when the program is halted: a wait
  // that never ends.
  struct HaltedWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  bool keyReady(bool stopOnBreak) const {
    return !run_.buffer.empty() || (stopOnBreak && run_.breakPending);
  }
  void suspend(Wait wait, co::coroutine_handle<> waiting);
  void resumeWaiting();
  Key popKey();
  // A key pressed before the last type-ahead drop, handed on only now.
  bool typedBeforeDrop(const InputEvent& event) const;
  Task<void> waitForTone();
  // Prompts and edits one line until Enter; returns it as typed.
  Task<std::string> editLine(std::string_view prompt);
  // Says why a line is typed again, below it.
  void refuseLine(ItemStatus status);
  void reportBreak();
  // Tells the device the line being edited when it differs from what it
  // was told last; with `always`, even when it does not.
  void tellLine(const LineEditor& editor, bool always = false);
  // Puts up the last wait, for any key, and halts the program; the key
  // ends it.
  void hitAnyKeyAndEnd(int status, EndReason reason);
  // Silences the speaker, shows the last screen and ends the program.
  void endWith(int status, EndReason reason);
  // The program has ended with `outcome` (the first end holds).
  void ended(ProgramOutcome outcome);
  // Throws away the keys typed and not yet read.
  void dropKeys();

  // Everything a program's run leaves in the console but the screen: a
  // console starts over from a value-made one.
  struct RunState {
    LineEditor editor;
    KeyBuffer buffer;  // keys typed and not yet read
    std::optional<double> droppedAt;  // the last type-ahead drop, on the device's input clock
    bool breakPending = false;
    bool ending = false;                // a report is under way
    bool halted = false;                // the program may not go on
    std::optional<ProgramOutcome> end;  // how it ended, once it has
    int closeStatus = 0;                // of the report under way
    EndReason endReason = EndReason::Quit;
    int errorLine = 1;
    Wait wait = Wait::None;
    bool stopOnBreak = false;           // of the key wait under way
    bool lastKey = false;               // the key wait is the last one, after a report
    co::coroutine_handle<> waiting;     // the program, suspended; none for the last wait
    LineEditor told;                    // the line the device was told last (text, cursor, mode)
    std::string toldUtf8;               // and its text in UTF-8
  };

  Device& device_;
  ScreenModel screen_;
  RunState run_;
};

}  // namespace quindora
