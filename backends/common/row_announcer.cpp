/*
 * Holds the screen's rows twice, as last seen and as last announced, and reports the difference.
 * Calls to see overwrite only the first copy, so several between two announcements merge into one.
 * With a cue pending, atWait has announce shift the second copy by the scrolls since, compare, and
 * then bring it up to date.
 */
#include "backends/common/row_announcer.h"

#include <string_view>

#include "console/codepage/codepage860.h"
#include "console/row_text.h"

namespace quindora {

void RowAnnouncer::see(const ScreenModel& screen) {
  seen_.resize(static_cast<std::size_t>(screen.rows()));
  for (int row = 1; row <= screen.rows(); ++row) readRowText(screen, row, seen_[static_cast<std::size_t>(row - 1)]);
  scrollsSeen_ = screen.scrollCount();
  viewportTop_ = screen.viewportTop();
  viewportBottom_ = screen.viewportBottom();
}

void RowAnnouncer::scrollAnnounced() {
  const std::uint64_t scrolls = scrollsSeen_ - scrollsAnnounced_;
  scrollsAnnounced_ = scrollsSeen_;
  const auto top = static_cast<std::size_t>(viewportTop_ - 1);
  const auto bottom = static_cast<std::size_t>(viewportBottom_ - 1);
  if (scrolls == 0 || announced_.size() != seen_.size() || bottom >= announced_.size() || top > bottom) return;
  const std::size_t rows = bottom - top + 1;
  const std::size_t by = scrolls < rows ? static_cast<std::size_t>(scrolls) : rows;
  // With viewport rows 2 to 5 and one scroll, rows 2 to 4 take 3 to 5 and row 5 goes blank; four
  // scrolls or more blank them all. Going upwards reads each row before it is overwritten.
  for (std::size_t i = top; i <= bottom; ++i) {
    if (i + by <= bottom) {
      announced_[i] = std::move(announced_[i + by]);
    } else {
      announced_[i].clear();
    }
  }
}

std::string RowAnnouncer::announce() {
  std::string out;
  scrollAnnounced();
  // Another mode has other rows: all of them are new.
  const bool sameRows = announced_.size() == seen_.size();
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    if (seen_[i].empty() || (sameRows && seen_[i] == announced_[i])) continue;
    if (!out.empty()) out += '\n';
    // A row's indent is layout, not text.
    out += cp860ToUtf8(std::string_view(seen_[i]).substr(seen_[i].find_first_not_of(' ')));
  }
  // Rows gone blank are stored too, so the same text coming back is announced again.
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
