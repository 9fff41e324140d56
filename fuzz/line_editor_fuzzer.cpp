// The line editor under random key streams, from random places on either
// screen mode and any viewport: first driven directly over a screen model
// against the plain model of the keys and against a full redraw of the line
// (the editor draws only the cells a key changes), then through the
// console's line read on the headless backend, where refused keys beep and
// refused lines are asked again.
//
// Input: five set-up bytes (mode, prompt and column-81 start; viewport top;
// viewport bottom; start row; start column), then keys as fuzz_keys.h reads them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "backends/headless/headless_backend.h"
#include "console/line_editor.h"
#include "console/line_items.h"
#include "console/program_end.h"
#include "console/program_driver.h"
#include "console/value_order.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/invariant.h"
#include "fuzz/screen_invariants.h"
#include "fuzz/line_model.h"
#include "fuzz/reused_console.h"
#include "tests/support/full_line_redraw.h"

namespace quindora::fuzz {
namespace {

struct Setup {
  Mode mode = Mode::Mode640x480;
  int rows = 30;
  int top = 1;
  int bottom = 29;
  int row = 1;
  int column = 1;
  bool column81 = false;  // the line starts right after a glyph in column 80
  std::string prompt;
};

Setup decodeSetup(const std::uint8_t* b) {
  static const char* const kPrompts[] = {"", "  ", "Nome", " (1 a 54) "};
  Setup s;
  s.mode = (b[0] & 1) ? Mode::Mode640x200 : Mode::Mode640x480;
  s.rows = (b[0] & 1) ? 25 : 30;
  s.prompt = kPrompts[(b[0] >> 1) & 3];
  s.column81 = (b[0] & 8) != 0;
  s.top = 1 + b[1] % s.rows;
  s.bottom = s.top + b[2] % (s.rows - s.top + 1);
  s.row = (b[3] & 0x80) ? s.rows : s.top + (b[3] & 0x7F) % (s.bottom - s.top + 1);
  s.column = 1 + b[4] % ScreenModel::kColumns;
  return s;
}

// The line's characters stand in their cells wherever the line is visible,
// and blanks in the cells of the `count` first that are past its end: the
// bytes a full redraw of the line would leave. The line's cells follow one
// another in the screen's cell bytes, so the cells of the rows it is
// visible on are compared at once.
void requireLineShown(const LineEditor& editor, const ScreenModel& screen, std::size_t count) {
  static const std::string kBlanks(LineEditor::kMaxLength, ' ');
  constexpr int kColumns = ScreenModel::kColumns;
  const int firstRow = most(screen.viewportTop(), editor.start.row);
  if (firstRow > editor.lastRow) return;
  // Character i stands `offset + i` cells after column 1 of firstRow.
  const long offset = editor.start.column - 1 - static_cast<long>(firstRow - editor.start.row) * kColumns;
  const long end = offset + static_cast<long>(count);  // past the last character
  const long last = static_cast<long>(editor.lastRow - firstRow + 1) * kColumns;  // past the last visible cell
  const std::size_t from = static_cast<std::size_t>(most(0L, -offset));
  const std::size_t to = static_cast<std::size_t>(most(0L, least(end, last) - offset));
  if (from >= to) return;
  const std::uint8_t* cells = screen.cellRowBytes(firstRow) + (offset + static_cast<long>(from));
  const std::size_t typed = least(to, most(from, editor.text.size()));  // [from, typed) are characters
  require(typed == from || std::memcmp(cells, editor.text.data() + from, typed - from) == 0, "the line is shown as edited");
  require(std::memcmp(cells + (typed - from), kBlanks.data(), to - typed) == 0, "the line is shown as edited");
}

// The editor draws only the cells a key changes: drawing the whole line as
// the last key left it must change no pixel. Checked once a line, as it
// draws the whole line again; the bytes are checked at every key.
void requireAsFullRedraw(const LineEditor& editor, const ScreenModel& screen, std::size_t count) {
  static ScreenModel scratch;
  require(test::showsLineAsFullRedraw(editor, screen, count, scratch), "the screen is as a full redraw leaves it");
}

EditOutcome expectedOutcome(LineModel::Result result) {
  switch (result) {
    case LineModel::Result::Taken: return EditOutcome::Editing;
    case LineModel::Result::Refused: return EditOutcome::Refused;
    case LineModel::Result::Enter: return EditOutcome::Done;
    case LineModel::Result::Stop: return EditOutcome::Break;
  }
  return EditOutcome::Refused;
}

void placeStart(ScreenModel& screen, const Setup& s) {
  require(screen.setMode(s.mode), "set-up: mode");
  require(screen.setTextViewport(s.top, s.bottom), "set-up: viewport");
  require(screen.moveCursor(s.row, s.column), "set-up: cursor");
  if (s.column81) screen.printRun(std::string(static_cast<std::size_t>(ScreenModel::kColumns + 1 - s.column), 'p'));
}

// Not inlined: the coverage ignore list names it (fuzz/coverage_ignore.txt).
[[gnu::noinline]] void editDirectly(const Setup& s, const std::vector<InputEvent>& events) {
  // One screen for every input: setting the mode clears all of it.
  static ScreenModel screen;
  placeStart(screen, s);
  // Kept from input to input, as the room of their lines is.
  static LineEditor editor;
  static LineModel model;
  model = LineModel{};
  editStart(editor, screen);
  requireOnScreen(screen);
  std::size_t count = 0;  // the characters a full redraw at the last key draws
  static std::string textBefore;  // kept, so that its room is allocated once
  for (const InputEvent& event : events) {
    if (event.type != InputEvent::Type::Key) continue;
    // The model first: the line is kept for a key it refuses, which the
    // editor must refuse too.
    const LineModel::Result result = model.feed(event.key);
    if (result == LineModel::Result::Refused) textBefore = editor.text;
    const std::size_t cursorBefore = editor.cursor;
    const std::size_t shownBefore = editor.shown;
    const Cell screenCursorBefore = screen.rawCursor();

    const EditOutcome outcome = editFeed(editor, screen, event.key);
    require(outcome == expectedOutcome(result), "the key is taken or refused as the model says");
    if (outcome == EditOutcome::Refused) {
      require(editor.text == textBefore && editor.cursor == cursorBefore, "a refused key leaves the line");
      require(screen.rawCursor() == screenCursorBefore, "a refused key leaves the cursor");
    }
    require(editor.text == model.text, "the line is the model's");
    require(editor.cursor == model.cursor, "the cursor is the model's");
    require(editor.text.size() <= LineEditor::kMaxLength, "at most 255 characters");
    requireOnScreen(screen);
    if (outcome == EditOutcome::Editing) count = most(editor.text.size(), shownBefore);
    requireLineShown(editor, screen, count);

    if (outcome == EditOutcome::Done || outcome == EditOutcome::Break) {
      requireAsFullRedraw(editor, screen, count);
      if (outcome == EditOutcome::Done) {
        editEnter(editor, screen);
      } else {
        editStop(editor, screen);
      }
      require(!screen.mark().has_value(), "no mark once the line is read");
      requireOnScreen(screen);
      if (outcome == EditOutcome::Done) screen.endLine();
      requireOnScreen(screen);
      editStart(editor, screen);
      model = LineModel{};
      count = 0;
      requireOnScreen(screen);
    }
  }
  requireAsFullRedraw(editor, screen, count);
  editStop(editor, screen);
  requireOnScreen(screen);
}

class BeepCounter final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel&, double) override {}
  void onBeep() override { ++beeps; }
  void onTone(double, double) override {}
  int beeps = 0;
};

std::string trimmedBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The console's line reads over the same keys: every accepted line comes
// back, each refused key beeps once, Ctrl+C or Ctrl+Break ends the program.
// Not inlined, for the same reason.
[[gnu::noinline]] void readThroughConsole(const Setup& s, const std::vector<InputEvent>& events) {
  // Kept from input to input, as their room is (not their lines).
  static std::vector<std::string> expectedLines;
  expectedLines.clear();
  int expectedBeeps = 0;
  bool expectBreak = false;
  std::size_t keysAfterBreak = 0;
  static LineModel model;
  model = LineModel{};
  for (std::size_t i = 0; i < events.size() && !expectBreak; ++i) {
    const InputEvent& event = events[i];
    const LineModel::Result result =
        event.type == InputEvent::Type::Break ? LineModel::Result::Stop : model.feed(event.key);
    if (result == LineModel::Result::Refused) ++expectedBeeps;
    if (result == LineModel::Result::Enter) {
      LineItem item = parseLineItem(model.text);
      if (model.text.find_first_of(",\"") == std::string::npos) {
        require(item.status == ItemStatus::Accepted && item.text == trimmedBlanks(model.text),
                "a line without commas or quotes is taken without its outer blanks");
      }
      if (item.status == ItemStatus::Accepted) expectedLines.push_back(std::move(item.text));
      model = LineModel{};
    }
    if (result == LineModel::Result::Stop) {
      expectBreak = true;
      keysAfterBreak = events.size() - i - 1;
    }
  }

  static std::vector<ScriptItem> script;
  script.clear();
  for (const InputEvent& event : events) script.push_back(ScriptItem::of(event));
  static ReusedConsole<BeepCounter> rig;
  rig.observer.beeps = 0;
  BeepCounter& observer = rig.observer;
  Console& console = rig.start(std::move(script));  // script keeps the last input's room
  console.setMode(s.mode);
  console.setTextViewport(s.top, s.bottom);
  console.moveCursor(s.row, s.column);
  if (s.column81) console.printText(std::string(static_cast<std::size_t>(ScreenModel::kColumns + 1 - s.column), 'p'));

  static std::vector<std::string> lines;
  lines.clear();
  const ProgramOutcome end = runBlocking(rig.backend, console, [&]() -> Task<void> {
    for (;;) {
      lines.push_back(co_await console.readLine(s.prompt));
      requireOnScreen(console.screen());
      // A full line takes five rows at most (from column 81); in a smaller
      // viewport its start scrolls out above the viewport.
      const ScreenModel& screen = console.screen();
      const int row = console.cursorRow();
      if (screen.viewportBottom() - screen.viewportTop() >= 4) {
        require((row >= screen.viewportTop() && row <= screen.viewportBottom()) || row == screen.rows(),
                "after a line read the cursor is in the viewport or on the bottom row");
      }
      require(!console.screen().mark().has_value(), "no mark once the line is read");
    }
  }());
  requireOnScreen(console.screen());
  require(lines == expectedLines, "the lines read are the model's, by the line-item rules");
  require(observer.beeps == expectedBeeps, "each refused key beeps once");
  require(end.status == 0, "a line read ends the program only with status 0");
  require((end.reason == EndReason::ScriptEnded) == (!expectBreak || keysAfterBreak == 0),
          "a break waits for one more key; else the keys run out");
  // The lines go with the input: libFuzzer takes an input that leaves more
  // blocks allocated than it found for a leak, and checks the whole heap.
  lines.clear();
  expectedLines.clear();
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora::fuzz;
  constexpr std::size_t kSetupBytes = 5;
  if (size < kSetupBytes) return -1;  // not worth keeping in the corpus
  const Setup setup = decodeSetup(data);
  static std::vector<quindora::InputEvent> events;
  decodeKeys(data + kSetupBytes, size - kSetupBytes, events);
  editDirectly(setup, events);
  readThroughConsole(setup, events);
  return 0;
}
