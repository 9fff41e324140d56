// The line editor draws only the cells a key changes; what the screen shows
// after each key is what drawing the whole line would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/line_editor.h"
#include "console/screen_model.h"
#include "tests/support/full_line_redraw.h"
#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

using test::ScriptedConsole;

struct Start {
  Mode mode = Mode::Mode640x480;
  int top = 1;
  int bottom = 29;
  int row = 1;
  int column = 1;
  bool column81 = false;  // the line starts right after a glyph in column 80
};

void placeStart(ScreenModel& screen, const Start& start) {
  ASSERT_TRUE(screen.setMode(start.mode));
  ASSERT_TRUE(screen.setTextViewport(start.top, start.bottom));
  ASSERT_TRUE(screen.moveCursor(start.row, start.column));
  if (start.column81) screen.printRun(std::string(static_cast<std::size_t>(ScreenModel::kColumns + 1 - start.column), 'p'));
}

std::string times(int n, const std::string& keys) {
  std::string text;
  for (int i = 0; i < n; ++i) text += keys;
  return text;
}

TEST(LineRedraw, EachKeyLeavesTheScreenAsAFullRedrawWould) {
  const std::string editing = "{Left}{Left}{Ins}XY{Ins}Z{Home}{Del}{Right}{Bksp}{End}{Bksp}{Ins}{Home}q{Ins}";
  const struct {
    Start start;
    std::string keys;
  } cases[] = {
      {{}, "abcdef" + editing + "{Esc}gh"},
      // Wrapping and scrolling a three-row viewport, then shrinking again.
      {{Mode::Mode640x480, 1, 3, 3, 5, false},
       std::string(150, 'w') + "{Home}{Ins}ab" + times(5, "{Del}") + "{End}" + times(12, "{Bksp}") + editing + "{Esc}"},
      // A one-row viewport: the line's start scrolls out above it.
      {{Mode::Mode640x200, 10, 10, 10, 70, false},
       std::string(100, 'v') + "{Home}{Ins}" + std::string(60, 'i') + times(30, "{Left}{Del}") + editing},
      // From column 81 of the viewport's bottom row: the first character scrolls.
      {{Mode::Mode640x480, 4, 8, 8, 71, true}, "abc" + editing + std::string(250, 'f') + times(20, "{Home}{Del}")},
      // On the bottom row below the viewport, which never scrolls.
      {{Mode::Mode640x480, 1, 20, 30, 40, false}, std::string(100, 'b') + editing + "{Home}" + times(50, "{Del}")},
  };
  for (const auto& c : cases) {
    ScreenModel screen;
    ScreenModel scratch;
    placeStart(screen, c.start);
    LineEditor editor;
    editStart(editor, screen);
    int key = 0;
    for (const ScriptItem& item : ScriptedConsole::parse(c.keys)) {
      const std::size_t shownBefore = editor.shown;
      const EditOutcome outcome = editFeed(editor, screen, item.event.key);
      ASSERT_TRUE(outcome == EditOutcome::Editing || outcome == EditOutcome::Refused) << c.keys << " key " << key;
      const std::size_t count = std::max(editor.text.size(), shownBefore);
      ASSERT_TRUE(test::showsLineAsFullRedraw(editor, screen, count, scratch)) << c.keys << " key " << key;
      ++key;
    }
  }
}

// The pixel rows a key marks changed for the backends: those of the cells it draws
// and of the mark.
TEST(LineRedraw, AKeyRedrawsOnlyTheCellsItChanges) {
  ScreenModel screen;
  placeStart(screen, Start{});
  LineEditor editor;
  editStart(editor, screen);
  for (int i = 0; i < 150; ++i) editFeed(editor, screen, keys::character('a'));  // rows 1 and 2
  editFeed(editor, screen, keys::extended(keys::kHome));
  const auto rowPixels = [&](int first, int last) {
    return DirtySpan{(first - 1) * screen.cellHeight(), last * screen.cellHeight() - 1};
  };
  const auto expectDirty = [&](DirtySpan expected, const char* what) {
    const DirtySpan span = screen.takeDirty();
    EXPECT_EQ(span.top, expected.top) << what;
    EXPECT_EQ(span.bottom, expected.bottom) << what;
  };
  screen.takeDirty();
  editFeed(editor, screen, keys::extended(keys::kRight));
  expectDirty(rowPixels(1, 1), "a cursor move within a row: only the mark's row");
  editFeed(editor, screen, keys::character('o'));
  expectDirty(rowPixels(1, 1), "an overtype: one cell and the mark");
  editFeed(editor, screen, keys::extended(keys::kEnd));
  expectDirty(rowPixels(1, 2), "the mark moves down a row");
  editFeed(editor, screen, keys::character(keys::kBackspace));
  expectDirty(rowPixels(2, 2), "a delete at the end: the last cell and the mark");
  editFeed(editor, screen, keys::extended(keys::kLeft));
  editFeed(editor, screen, keys::extended(keys::kLeft));
  screen.takeDirty();
  editFeed(editor, screen, keys::extended(keys::kInsert));
  expectDirty(DirtySpan{}, "Ins changes no cell");
}

}  // namespace
}  // namespace quindora
