// The words a screen reader is told in place of the screen's punctuation
// marks that carry meaning but no word. In the screen's language, which is
// Portuguese whatever the locale; UTF-8.
#pragma once

#include <string_view>

namespace quindora::spoken {

// A run of three or more periods: a blank to be filled in.
inline constexpr std::string_view kBlank = "lacuna";
// The "?" a row opens with: a line read's prompt, where the reply goes.
inline constexpr std::string_view kReplyPrompt = "resposta";

}  // namespace quindora::spoken
