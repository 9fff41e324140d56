#include "backends/common/row_announcer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "backends/common/spoken_words.h"
#include "console/codepage/codepage860.h"
#include "console/row_text.h"

namespace quindora {

namespace {

// Part of a word: an ASCII letter or digit, or any byte of a character
// past ASCII (the accented letters).
bool wordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// The row's text as it is said, put together piece by piece: a space is
// held back until something follows it, so none ends the text or doubles.
class Saying {
 public:
  void space() { space_ = true; }
  void say(std::string_view piece) {
    if (space_ && !text_.empty()) text_ += ' ';
    space_ = false;
    text_ += piece;
  }
  bool afterWord() const { return !text_.empty() && wordByte(text_.back()); }
  bool afterOpening() const { return !text_.empty() && (text_.back() == '(' || text_.back() == '['); }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  bool space_ = false;
};

}  // namespace

std::string spokenRow(std::string_view row) {
  Saying said;
  std::size_t at = row.find_first_not_of(' ');
  if (at == std::string_view::npos) return {};
  if (row[at] == '?' && (at + 1 == row.size() || row[at + 1] == ' ')) {
    said.say(spoken::kReplyPrompt);
    ++at;
  }
  while (at < row.size()) {
    const char c = row[at];
    const std::size_t end = std::min(row.find_first_not_of(c, at), row.size());
    const bool beforeWord = end < row.size() && wordByte(row[end]);
    if (c == ' ') {
      said.space();
    } else if (c == '.' && end - at >= 3) {
      // A blank is a word of its own, but keeps the punctuation after it.
      if (!said.afterOpening()) said.space();
      said.say(spoken::kBlank);
      if (beforeWord) said.space();
    } else if ((c == '>' || c == '<') && end - at >= 2) {
      // Arrows point at what follows: nothing is said, words stay apart.
      if (said.afterWord() && beforeWord) said.space();
    } else {
      said.say(row.substr(at, end - at));
    }
    at = end;
  }
  return said.take();
}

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
    const std::string said = spokenRow(cp860ToUtf8(seen_[i]));
    if (said.empty()) continue;
    if (!out.empty()) out += '\n';
    out += said;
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
