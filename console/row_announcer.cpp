#include "console/row_announcer.h"

#include <string_view>

#include "console/codepage860.h"

namespace quindora {

void RowAnnouncer::see(const ScreenModel& screen) {
  seen_.resize(static_cast<std::size_t>(screen.rows()));
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string& text = seen_[static_cast<std::size_t>(row - 1)];
    text.assign(ScreenModel::kColumns, ' ');
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const std::uint8_t byte = screen.cellByte(row, column);
      // A cell never written holds 0, which shows as a blank.
      if (byte != 0) text[static_cast<std::size_t>(column - 1)] = static_cast<char>(byte);
    }
    text.erase(text.find_last_not_of(' ') + 1);
  }
}

std::string RowAnnouncer::announce() {
  std::string out;
  // Another mode has other rows: all of them are new.
  const bool sameRows = announced_.size() == seen_.size();
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    if (seen_[i].empty() || (sameRows && seen_[i] == announced_[i])) continue;
    if (!out.empty()) out += '\n';
    // A row's indent is layout, not text.
    out += cp860ToUtf8(std::string_view(seen_[i]).substr(seen_[i].find_first_not_of(' ')));
  }
  announced_ = seen_;
  return out;
}

}  // namespace quindora

namespace quindora {

std::optional<std::string> RowAnnouncer::atWait() {
  if (!cued_) return std::nullopt;
  cued_ = false;
  std::string text = announce();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace quindora
