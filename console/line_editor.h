// The line editor of line reads: a start/feed/stop state machine over one
// small struct, echoing on the screen model as it goes. Each key fed is
// first named as one edit action (editActionOf), which is then done.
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

// What a key asks of the line. Every key names exactly one action; a key
// the editor has no use for names Refuse.
enum class EditAction {
  Type,          // a character (32 to 255): overtyped, or inserted in insert
                 // mode and at the line's end; refused past 255 characters
  Left,          // the cursor one character left, when there is one
  Right,         // the cursor one character right, up to the line's end
  Home,          // the cursor to the line's first character
  End,           // the cursor past the line's last character
  Delete,        // the character at the cursor, when there is one
  Backspace,     // the character before the cursor, when there is one
  Clear,         // Esc: the whole line
  ToggleInsert,  // Ins: insert mode on or off
  Accept,        // Enter
  Break,         // Ctrl+C
  Refuse,        // any other key: beep
};

// The action of a key: a character from 32 up is typed whatever its scan
// code; Enter, Ctrl+C, Backspace and Esc are characters; the cursor and
// editing keys are character 0 with their scan code.
constexpr EditAction editActionOf(Key key) {
  if (key.ch >= 32) return EditAction::Type;
  switch (key.ch) {
    case keys::kEnter: return EditAction::Accept;
    case keys::kCtrlC: return EditAction::Break;
    case keys::kBackspace: return EditAction::Backspace;
    case keys::kEscape: return EditAction::Clear;
    case 0: break;
    default: return EditAction::Refuse;
  }
  switch (key.scan) {
    case keys::kLeft: return EditAction::Left;
    case keys::kRight: return EditAction::Right;
    case keys::kHome: return EditAction::Home;
    case keys::kEnd: return EditAction::End;
    case keys::kDelete: return EditAction::Delete;
    case keys::kInsert: return EditAction::ToggleInsert;
    default: return EditAction::Refuse;
  }
}

enum class EditOutcome {
  Editing,  // the key was taken
  Refused,  // the key has no use here, or the line is full: beep
  Done,     // Enter
  Break,    // Ctrl+C
};

// Begins an empty line at the screen's cursor and shows the mark.
void editStart(LineEditor& editor, ScreenModel& screen);
// Does what the key's action asks (editActionOf) and echoes the change.
EditOutcome editFeed(LineEditor& editor, ScreenModel& screen, Key key);
// Hides the mark and leaves the screen's cursor right after the line's last
// character (column 81 when it ends in column 80).
void editStop(LineEditor& editor, ScreenModel& screen);
// Enter: as editStop, but the line is ended from the row the editing cursor
// is on, so the screen's cursor goes to the cursor's cell when the cursor
// is not at the line's end.
void editEnter(LineEditor& editor, ScreenModel& screen);

}  // namespace quindora
