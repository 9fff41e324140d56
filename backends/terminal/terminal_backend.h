// The terminal backend, on ncursesw: the tutor in a text terminal, for a
// learner over ssh or on a machine without a graphical display.
//
// Implemented:
//  [x] Screen: 80x25 text cells for 640x200, 80x30 for 640x480, at the top
//      left of the terminal; each cell's character and colours worked out
//      from the screen model (cell_picture.h): text, box outlines as
//      box-drawing characters (+ - | without UTF-8), filled areas as
//      background colour, the line editor's mark in reverse video.
//  [x] The 16 colours by meaning on the terminal's 16; on 8, bold for the
//      bright foregrounds.
//  [x] Redraws only the text rows that changed and the mark's cells, one
//      refresh a present; curses sends only the differences.
//  [x] A smaller terminal shows a notice asking for a larger one, and the
//      whole screen again as soon as it is large enough.
//  [x] Keys: UTF-8 text to code page 860 (anything outside it as a refused
//      key), Enter, Backspace, Tab, Esc, the editing keys, F1-F10,
//      Ctrl+letter; Ctrl+C as Ctrl+Break.
//  [x] SIGTERM, SIGHUP and SIGINT end the program as the close button does.
//  [x] The terminal as found on every way out: the program's end, a crash
//      signal, an exception that nothing catches.
//  [x] Clock: monotonic, anchored to the local time of day at start.
//  [x] Speaker: the terminal bell; a tone rings it once and lasts its length.
// Not implemented:
//  [ ] Tones at their pitch: a terminal has only its bell.
//  [ ] Mouse, full screen: the program reads only the keyboard, and the
//      terminal's size is its own.
#pragma once

#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/realtime_backend.h"
#include "backends/terminal/cell_picture.h"
#include "backends/terminal/terminal_signals.h"

struct screen;  // curses' SCREEN

namespace quindora {

class TerminalBackend final : public BlockingRealtimeBackend {
 public:
  // The terminal, or nullptr with a one-line reason when standard input and
  // output are not both a terminal or curses cannot drive it.
  static std::unique_ptr<TerminalBackend> open(std::string& error);
  // Why there is no terminal to run in, or nullopt.
  static std::optional<std::string> absence();
  ~TerminalBackend() override;

  void present(const ScreenModel& screen, DirtySpan changed) override;
  void startTone(double hz, double ticks) override;
  bool toneSounding() override;
  void bell() override;
  void stopSound() override;
  void shutdown() override;

 private:
  TerminalBackend() = default;
  bool start(std::string& error) override;

  // Input: the keyboard and the signals.
  void drainDevice() override;
  // Blocks in poll() on the keyboard and the signal pipe.
  void waitForDevice(std::optional<std::chrono::milliseconds> timeout) override;
  bool deviceOpen() const override { return terminal_ && keyboardOpen_; }
  bool soundPlaying() override { return toneSounding(); }
  void takeSignals();
  void readKeys();

  // Screen
  bool fits() const;
  void resized(bool always);
  void paintRow(int row);
  void paintAll();
  void showNotice();
  int colourPair(int fg, int bg);

  ::screen* terminal_ = nullptr;
  TerminalSignals signals_;
  termios shellModes_{};
  bool utf8_ = false;
  LineStyle style_ = LineStyle::Ascii;
  int colours_ = 0;  // 0 (none), 8 or 16
  std::vector<int> pairs_ = std::vector<int>(16 * 16, -1);
  int nextPair_ = 1;

  // The screen as last presented, derived: rows_ x 80 cells.
  int rows_ = 0;  // 0 until the first present
  std::vector<TermCell> cells_;
  std::optional<Cell> mark_;
  bool noticeShown_ = false;
  int lines_ = 0, columns_ = 0;  // the terminal's size as last handled

  bool keyboardOpen_ = true;
  std::chrono::steady_clock::time_point toneEnd_{};
};

}  // namespace quindora
