/*
 * Builds the notice as two strings, one for each terminal row, Portuguese first, so a terminal one
 * row high shows only that; sizes read columns by rows.
 */
#include "backends/terminal/size_notice.h"

namespace quindora {

std::vector<std::wstring> sizeNotice(int needColumns, int needRows, int columns, int rows, bool utf8) {
  const std::wstring by = utf8 ? L"\u00D7" : L"x";
  const auto size = [&](int c, int r) { return std::to_wstring(c) + by + std::to_wstring(r); };
  return {
      L"Aumente o terminal para " + size(needColumns, needRows) + L" (agora " + size(columns, rows) + L").",
      L"Please enlarge the terminal to " + size(needColumns, needRows) + L".",
  };
}

}  // namespace quindora
