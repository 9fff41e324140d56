// The line editor of line reads: a start/feed/stop state machine over one
// small struct, echoing on the screen model as it goes.
#pragma once

#include <cstddef>
#include <string>

#include "console/key.h"
#include "console/screen_model.h"

namespace quindora {

struct LineEditor {
  static constexpr std::size_t kMaxLength = 255;

  std::string text;     // code page 860 bytes
  std::size_t cursor = 0;
  bool insertMode = false;  // overtype first, Ins toggles
  Cell start{};         // where the first character goes (column may be 81)
  int lastRow = 0;      // the lowest row the line may use without scrolling
  std::size_t shown = 0;  // characters on screen from the previous echo
};

enum class EditOutcome {
  Editing,  // the key was taken
  Refused,  // the key has no use here, or the line is full: beep
  Done,     // Enter
  Break,    // Ctrl+C
};

// Begins an empty line at the screen's cursor and shows the mark.
void editStart(LineEditor& editor, ScreenModel& screen);
EditOutcome editFeed(LineEditor& editor, ScreenModel& screen, Key key);
// Hides the mark and leaves the screen's cursor right after the line's last
// character (column 81 when it ends in column 80).
void editStop(LineEditor& editor, ScreenModel& screen);
// Enter: as editStop, but the line is ended from the row the editing cursor
// is on, so the screen's cursor goes to the cursor's cell when the cursor
// is not at the line's end.
void editEnter(LineEditor& editor, ScreenModel& screen);

}  // namespace quindora
