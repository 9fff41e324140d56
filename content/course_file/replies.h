// The words a learner types: a blank's answer, made from the word it shows,
// and the checks every answer and alternate must pass so that the line
// reader can give it and the screen can show it.
#pragma once

#include <string>
#include <string_view>

namespace quindora {

// The word as typed: lower case, without accents or cedilla (code page 860).
std::string typedForm(std::string_view shown);

// Letters compared as the frame cycle does: ASCII letters in capitals.
std::string upperAscii(std::string_view text);

// What is wrong with `reply` (code page 860) as a learner's reply, as one
// sentence; empty when nothing is.
std::string replyFault(std::string_view reply);

// The longest reply: the praise begins in column 21, the term of the
// correction in column 64.
inline constexpr std::size_t kLongestReply = 16;

}  // namespace quindora
