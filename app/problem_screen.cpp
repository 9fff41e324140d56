/*
 * Lays out one fixed screen of 80 by 30, waits for a key and ends the program. Problems fill it
 * from the top and the closing lines are placed from the bottom, so the room kept for the closing
 * lines limits how many problems are shown. Text is converted to code page 860 before it is broken
 * into rows, since there one byte is one column.
 */
#include "app/problem_screen.h"

#include <cstddef>

#include "console/codepage/codepage860.h"
#include "console/console.h"
#include "po/messages.h"

namespace quindora {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 30;
// The last rows: an empty one, how to see them all (at most two), the key.
constexpr int kClosingRows = 4;

// `text` (code page 860) in rows of 80 columns, broken at spaces where it can.
std::vector<std::string> rowsOf(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at + kColumns;
    if (end >= text.size()) {
      // The search includes the character just past the row, so a word that fills column 80
      // exactly stays whole. A space at the row's own start doesn't count, as breaking there would
      // make no progress; with no other space, the text is cut at 80.
      end = text.size();
    } else if (const std::size_t space = text.rfind(' ', end); space != std::string::npos && space > at) {
      end = space;
    }
    rows.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return rows;
}

// The parameters are values because the coroutine still needs them after its caller has returned.
Task<void> showProblems(Console& console, std::vector<std::string> lines, std::string courseFile) {
  console.setMode(Mode::Mode640x480);
  console.clearScreen();
  console.setColor(15);
  int row = 1;
  std::size_t shown = 0;
  for (; shown < lines.size(); ++shown) {
    const std::vector<std::string> rows = rowsOf(utf8ToCp860(lines[shown]));
    // A problem is shown whole or not at all, down to row 26: from row 25, two rows fit and three
    // don't.
    if (row + static_cast<int>(rows.size()) > kRows - kClosingRows + 1) break;
    for (const std::string& text : rows) {
      console.moveCursor(row++, 1);
      console.printText(text);
    }
  }
  console.setColor(7);
  const std::string all =
      shown < lines.size()
          ? messageText(_("problems not shown here: %zu; to see them all and what to do, check the file with: "
                          "quindora --check %s"),
                        lines.size() - shown, courseFile.c_str())
          : messageText(_("the course cannot start until these problems are mended; check the file again with: "
                          "quindora --check %s"),
                        courseFile.c_str());
  const std::vector<std::string> allRows = rowsOf(utf8ToCp860(all));
  // Two rows start at 28 and one at 29, so the text ends just above the key line.
  row = kRows - static_cast<int>(allRows.size());
  for (const std::string& text : allRows) {
    console.moveCursor(row++, 1);
    console.printText(text);
  }
  console.moveCursor(kRows, 1);
  console.setColor(15);
  console.printText(utf8ToCp860(_("Press any key to close.")));
  co_await console.waitKey();
  console.endProgram();
}

}  // namespace

ProgramMaker problemScreen(std::vector<std::string> lines, std::string courseFile) {
  return [lines = std::move(lines), courseFile = std::move(courseFile)](Console& console) {
    return showProblems(console, lines, courseFile);
  };
}

}  // namespace quindora
