/*
 * Fills all 80 columns with spaces, lays the written bytes over them and cuts the tail, so columns
 * keep their places.
 */
#include "console/row_text.h"

#include <cstddef>
#include <cstdint>

namespace quindora {

void readRowText(const ScreenModel& screen, int row, std::string& text) {
  text.assign(ScreenModel::kColumns, ' ');
  for (int column = 1; column <= ScreenModel::kColumns; ++column) {
    const std::uint8_t byte = screen.cellByte(row, column);
    if (byte != 0) text[static_cast<std::size_t>(column - 1)] = static_cast<char>(byte);
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, erasing everything.
  text.erase(text.find_last_not_of(' ') + 1);
}

std::string rowText(const ScreenModel& screen, int row) {
  std::string text;
  readRowText(screen, row, text);
  return text;
}

}  // namespace quindora
