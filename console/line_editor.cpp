#include "console/line_editor.h"

#include <string_view>

#include "console/value_order.h"

namespace quindora {
namespace {

constexpr int kColumns = ScreenModel::kColumns;

// The cell of character `index` of the line; column 81 never occurs, the
// position after a full row is column 1 of the next.
Cell cellOf(const LineEditor& editor, std::size_t index) {
  const int offset = editor.start.column - 1 + static_cast<int>(index);
  return Cell{editor.start.row + offset / kColumns, offset % kColumns + 1};
}

// Scrolls the viewport until the line's last character fits, when the line
// grows below the viewport's bottom row.
void makeRoom(LineEditor& editor, ScreenModel& screen) {
  if (editor.text.empty()) return;
  const int needed = cellOf(editor, editor.text.size() - 1).row;
  if (editor.lastRow != screen.viewportBottom()) return;  // a line below the viewport never scrolls it
  for (int row = needed; row > editor.lastRow; --row) {
    screen.scrollViewport();
    --editor.start.row;
  }
}

// The mark, and the screen's cursor, stand where the next character goes.
void showMark(const LineEditor& editor, ScreenModel& screen) {
  const Cell cell = cellOf(editor, editor.cursor);
  const bool visible = cell.row >= screen.viewportTop() && cell.row <= editor.lastRow;
  screen.setMark(visible ? std::optional<Cell>(cell) : std::nullopt);
  screen.placeCursor(cell.row <= editor.lastRow ? cell : Cell{cell.row - 1, ScreenModel::kColumns + 1});
}

// Draws characters [from, to) of the line where they are visible, a blank
// for each past the line's end, after scrolling for the line's end. The
// other cells already show what they hold: an insert or a delete changes
// the cells from the cursor to the old end, an overtype one cell, a cursor
// move none (only the mark moves).
void echo(LineEditor& editor, ScreenModel& screen, std::size_t from, std::size_t to) {
  static constexpr std::string_view kBlanks = "                                                                                ";
  static_assert(kBlanks.size() == kColumns);
  makeRoom(editor, screen);
  const std::string_view text = editor.text;
  // The cells of one row at a time: its characters, then its blanks.
  for (std::size_t i = from; i < to;) {
    const Cell cell = cellOf(editor, i);
    const std::size_t run = least(to - i, static_cast<std::size_t>(kColumns + 1 - cell.column));
    if (cell.row >= screen.viewportTop() && cell.row <= editor.lastRow) {
      const std::size_t typed = i < text.size() ? least(run, text.size() - i) : 0;
      if (typed > 0) screen.drawGlyphRun(cell, std::string_view(text.data() + i, typed));
      if (typed < run) {
        screen.drawGlyphRun(Cell{cell.row, cell.column + static_cast<int>(typed)}, kBlanks.substr(0, run - typed));
      }
    }
    i += run;
  }
  editor.shown = editor.text.size();
  showMark(editor, screen);
}

}  // namespace

void editStart(LineEditor& editor, ScreenModel& screen) {
  editor = LineEditor{};
  editor.start = screen.rawCursor();
  editor.lastRow = most(screen.viewportBottom(), editor.start.row);
  echo(editor, screen, 0, 0);
}

EditOutcome editFeed(LineEditor& editor, ScreenModel& screen, Key key) {
  std::string& text = editor.text;
  // The cells to draw: none unless the action changes the line; with
  // `toEnd`, from `from` to the end of the line or of what it showed,
  // whichever is further.
  std::size_t from = 0, to = 0;
  bool toEnd = false;
  switch (editActionOf(key)) {
    case EditAction::Type:
      if (editor.insertMode || editor.cursor == text.size()) {
        if (text.size() >= LineEditor::kMaxLength) return EditOutcome::Refused;
        text.insert(editor.cursor, 1, static_cast<char>(key.ch));
        toEnd = true;
      } else {
        text[editor.cursor] = static_cast<char>(key.ch);
        to = editor.cursor + 1;
      }
      from = editor.cursor++;
      break;
    case EditAction::Left:
      if (editor.cursor > 0) --editor.cursor;
      break;
    case EditAction::Right:
      if (editor.cursor < text.size()) ++editor.cursor;
      break;
    case EditAction::Home:
      editor.cursor = 0;
      break;
    case EditAction::End:
      editor.cursor = text.size();
      break;
    case EditAction::Delete:
      if (editor.cursor < text.size()) {
        text.erase(editor.cursor, 1);
        from = editor.cursor;
        toEnd = true;
      }
      break;
    case EditAction::Backspace:
      if (editor.cursor > 0) {
        text.erase(--editor.cursor, 1);
        from = editor.cursor;
        toEnd = true;
      }
      break;
    case EditAction::Clear:
      text.clear();
      editor.cursor = 0;
      from = 0;
      toEnd = true;
      break;
    case EditAction::ToggleInsert:
      editor.insertMode = !editor.insertMode;
      break;
    case EditAction::Accept:
      return EditOutcome::Done;
    case EditAction::Break:
      return EditOutcome::Break;
    case EditAction::Refuse:
      return EditOutcome::Refused;
  }
  if (toEnd) to = most(text.size(), editor.shown);
  echo(editor, screen, from, to);
  return EditOutcome::Editing;
}

void editStop(LineEditor& editor, ScreenModel& screen) {
  screen.setMark(std::nullopt);
  if (editor.text.empty()) {
    screen.placeCursor(editor.start);
    return;
  }
  Cell last = cellOf(editor, editor.text.size() - 1);
  last.column += 1;
  screen.placeCursor(last);
}

void editEnter(LineEditor& editor, ScreenModel& screen) {
  editStop(editor, screen);
  if (editor.cursor >= editor.text.size()) return;
  Cell cell = cellOf(editor, editor.cursor);
  // The start of a long line may have scrolled above the viewport.
  cell.row = most(cell.row, screen.viewportTop());
  screen.placeCursor(cell);
}

}  // namespace quindora
