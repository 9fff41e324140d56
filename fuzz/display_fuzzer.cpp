// Random display operations with random arguments through the console: an
// argument outside its limits ends the program with "Illegal function call",
// an operation within them never does, and the screen stays whole: pixels
// are colours 0..15, nothing is drawn below the mode's last pixel row, the
// cursor stays in the viewport or on the bottom row.
//
// Input: operations, each an opcode byte and its arguments.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>

#include "console/console.h"
#include "backends/headless/headless_backend.h"
#include "console/program_end.h"
#include "console/program_driver.h"
#include "fuzz/invariant.h"
#include "fuzz/screen_invariants.h"
#include "fuzz/reused_console.h"
#include "console/row_text.h"

namespace quindora::fuzz {
namespace {


// Mostly near the limits, where faults live; now and then anything at all.
int argument(FuzzedDataProvider& in, int low, int high) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeIntegral<int>();
    case 1: return in.PickValueInArray({INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX});
    default: return in.ConsumeIntegralInRange(low - 2, high + 2);
  }
}

bool inViewportOrBottomRow(const ScreenModel& s, int row) {
  return (row >= s.viewportTop() && row <= s.viewportBottom()) || row == s.rows();
}

void requireCursor(const Console& console) {
  const ScreenModel& s = console.screen();
  require(console.cursorRow() >= 1 && console.cursorRow() <= s.rows(), "the cursor's row is on the screen");
  require(console.cursorColumn() >= 1 && console.cursorColumn() <= ScreenModel::kColumns, "the cursor's column is 1..80");
  require(inViewportOrBottomRow(s, console.cursorRow()), "the cursor is in the viewport or on the bottom row");
  require(s.viewportTop() >= 1 && s.viewportTop() <= s.viewportBottom() && s.viewportBottom() <= s.rows(),
          "the viewport lies on the screen");
}

bool colourOk(int colour) { return colour >= 0 && colour <= 15; }

// A box's pixel at (x, y) has the box's colour, when it is on the screen.
void requireBoxPixel(const ScreenModel& s, int x, int y, int colour) {
  if (x < 0 || x >= ScreenModel::kWidth || y < 0 || y >= s.height()) return;
  require(s.pixel(x, y) == colour, "a box is drawn in its colour where it is on the screen");
}

// The text just printed ends right before the cursor as stored (which has
// not yet moved on to the next row): its last `n` bytes, when they lie on one row.
void requirePrintedBeforeCursor(const ScreenModel& s, const std::string& text) {
  const Cell cursor = s.rawCursor();
  const int n = std::min(static_cast<int>(text.size()), cursor.column - 1);
  for (int i = 1; i <= n; ++i) {
    require(s.cellByte(cursor.row, cursor.column - i) == static_cast<std::uint8_t>(text[text.size() - i]),
            "printed text stands before the cursor");
  }
}

// Runs one operation, saying first in `legal` whether its arguments are
// within the limits; a refused one halts the console, and what it would
// have done is not looked for.
void runOperation(FuzzedDataProvider& in, Console& console, bool& legal) {
  const ScreenModel& s = console.screen();
  switch (in.ConsumeIntegralInRange(0, 10)) {
    case 0: {
      const int mode = in.ConsumeIntegralInRange(-1, 2);
      legal = mode == 0 || mode == 1;
      console.setMode(static_cast<Mode>(mode));
      if (legal) require(s.height() == (mode == 1 ? 480 : 200), "the mode sets the screen's height");
      return;
    }
    case 1:
      legal = true;
      console.clearScreen();
      return;
    case 2: {
      const int colour = argument(in, 0, 15);
      legal = colourOk(colour);
      console.setColor(colour);
      return;
    }
    case 3: {
      const int row = argument(in, 1, s.rows());
      const int column = argument(in, 1, ScreenModel::kColumns);
      legal = inViewportOrBottomRow(s, row) && column >= 1 && column <= ScreenModel::kColumns;
      console.moveCursor(row, column);
      if (legal) require(console.cursorRow() == row && console.cursorColumn() == column, "the cursor goes where it is sent");
      return;
    }
    case 4: {
      const int column = argument(in, 1, ScreenModel::kColumns);
      const int row = console.cursorRow();
      legal = column >= 1 && column <= ScreenModel::kColumns;
      console.moveCursor(column);
      if (legal) require(console.cursorRow() == row && console.cursorColumn() == column, "the cursor keeps its row");
      return;
    }
    case 5: {
      legal = true;
      const std::string text = in.ConsumeRandomLengthString(200);
      console.printText(text);
      requirePrintedBeforeCursor(s, text);
      return;
    }
    case 6:
      legal = true;
      console.printLine(in.ConsumeRandomLengthString(200));
      require(console.cursorColumn() == 1, "a printed line ends the line");
      return;
    case 7: {
      legal = true;
      const auto n = in.ConsumeIntegral<std::int16_t>();
      console.printNumber(n);
      // A sign place (blank for a positive number), the digits, one blank.
      requirePrintedBeforeCursor(s, (n < 0 ? "" : " ") + std::to_string(n) + " ");
      return;
    }
    case 8: {
      const int top = argument(in, 1, s.rows());
      const int bottom = argument(in, 1, s.rows());
      legal = top >= 1 && top <= bottom && bottom <= s.rows();
      console.setTextViewport(top, bottom);
      if (legal) require(s.viewportTop() == top && s.viewportBottom() == bottom, "the viewport is the one set");
      return;
    }
    default: {
      const bool fill = in.ConsumeBool();
      const int x1 = argument(in, 0, ScreenModel::kWidth - 1), y1 = argument(in, 0, s.height() - 1);
      const int x2 = argument(in, 0, ScreenModel::kWidth - 1), y2 = argument(in, 0, s.height() - 1);
      const int colour = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 15) : argument(in, 0, 15);
      legal = colourOk(colour);
      if (fill) {
        console.fillBox(x1, y1, x2, y2, colour);
        if (!legal) return;
        requireBoxPixel(s, x1, y1, colour);
        requireBoxPixel(s, x2, y2, colour);
        requireBoxPixel(s, std::midpoint(x1, x2), std::midpoint(y1, y2), colour);
      } else {
        console.drawBox(x1, y1, x2, y2, colour);
        if (!legal) return;
        for (int x : {x1, x2}) {
          for (int y : {y1, y2}) requireBoxPixel(s, x, y, colour);
        }
      }
    }
  }
}

bool screenSays(const ScreenModel& s, const std::string& text) {
  for (int row = 1; row <= s.rows(); ++row) {
    if (rowText(s, row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora;
  using namespace quindora::fuzz;
  FuzzedDataProvider in(data, size);
  static ReusedConsole<Silent> rig;
  Console& console = rig.start({});
  bool legal = true;
  const ProgramOutcome end = runBlocking(rig.backend, console, [&]() -> Task<void> {
    while (in.remaining_bytes() > 0) {
      runOperation(in, console, legal);
      // The console halts at a refused operation; the program goes on
      // only to its next wait, which here is its end.
      require(legal == !console.halted(), "an operation outside the limits is refused, and only such a one");
      if (!legal) co_return;
      requireCursor(console);
    }
    co_return;
  }());
  // Legal operations run to the input's end; an illegal one is reported.
  require(!legal || (end.reason == EndReason::Quit && end.status == 0), "an operation within the limits runs");
  if (!legal) {
    require(end.status == 1 && end.reason == EndReason::ScriptEnded, "the report ends the program with status 1 and waits for a key");
    // The report's three lines: in a viewport of fewer rows the first scrolls away.
    const ScreenModel& s = console.screen();
    require(screenSays(s, "Hit any key to return to system"), "the report waits for a key");
    if (s.viewportBottom() - s.viewportTop() >= 2) {
      require(screenSays(s, "Illegal function call in line "), "the report says Illegal function call");
    }
  }
  requireScreenWhole(console.screen());
  return 0;
}
