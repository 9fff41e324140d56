/*
 * Turns a typed reply into a verdict by upper-casing it once and comparing it whole, first with
 * the quit replies, then with the record's alternate and its answer, each upper-cased in the same
 * way.
 */
#include "tutor/reply_judgement.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "tutor/texts.h"
#include "tutor/upper_case.h"

namespace quindora {

Judgement judgeReply(std::string_view reply, const FrameRecord& record) {
  const std::string said = upperCase(reply);
  if (said.empty()) return Judgement::Empty;
  if (std::find(std::begin(texts::kQuitReplies), std::end(texts::kQuitReplies), said) != std::end(texts::kQuitReplies)) {
    return Judgement::Quit;
  }
  if (said == upperCase(record.alternateAnswer)) return Judgement::Alternate;
  if (said == upperCase(record.answer)) return Judgement::Right;
  return Judgement::Wrong;
}

}  // namespace quindora
