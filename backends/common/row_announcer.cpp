#include "backends/common/row_announcer.h"

#include <string_view>

#include "console/codepage/codepage860.h"
#include "console/row_text.h"

namespace quindora {

void RowAnnouncer::see(const ScreenModel& screen) {
  seen_.resize(static_cast<std::size_t>(screen.rows()));
  for (int row = 1; row <= screen.rows(); ++row) readRowText(screen, row, seen_[static_cast<std::size_t>(row - 1)]);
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
