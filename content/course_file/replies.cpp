/*
 * Reduces words to what a learner types and tests replies for faults. The checks run in a fixed
 * order and the first that fails gives the message, so a reply with several faults is told of one
 * at a time. The accent check uses the typed form to propose a spelling. Words are handled in code
 * page 860, a byte a character; text put into messages becomes UTF-8.
 */
#include "content/course_file/replies.h"

#include <cstdint>

#include "console/codepage/codepage860.h"
#include "po/messages.h"

namespace quindora {
namespace {

// The plain letter under an accented Latin letter, or 0.
char32_t baseLetter(char32_t c) {
  struct Range {
    char32_t first, last, base;
  };
  static constexpr Range kRanges[] = {
      {U'À', U'Å', U'a'}, {U'Ç', U'Ç', U'c'}, {U'È', U'Ë', U'e'}, {U'Ì', U'Ï', U'i'}, {U'Ñ', U'Ñ', U'n'},
      {U'Ò', U'Ö', U'o'}, {U'Ù', U'Ü', U'u'}, {U'Ý', U'Ý', U'y'}, {U'à', U'å', U'a'}, {U'ç', U'ç', U'c'},
      {U'è', U'ë', U'e'}, {U'ì', U'ï', U'i'}, {U'ñ', U'ñ', U'n'}, {U'ò', U'ö', U'o'}, {U'ù', U'ü', U'u'},
      {U'ý', U'ý', U'y'}, {U'ÿ', U'ÿ', U'y'}};
  for (const Range& range : kRanges) {
    // Capitals map to a small letter too, so typedForm needs no second pass for them. The gaps
    // between ranges matter: × and Ø lie between Ö and Ù and give 0.
    if (c >= range.first && c <= range.last) return range.base;
  }
  return 0;
}

std::string shown(std::string_view cp860) { return cp860ToUtf8(cp860); }

}  // namespace

std::string typedForm(std::string_view word) {
  std::string out;
  for (char ch : word) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b >= 'A' && b <= 'Z') {
      out += static_cast<char>(b + 0x20);
    } else if (b < 0x80) {
      out += ch;
    } else if (const char32_t base = baseLetter(cp860ToUnicode(b))) {
      out += static_cast<char>(base);
    } else {
      // With no plain letter found the byte stays above 0x7F, which is how replyFault tells that
      // it has no spelling to propose.
      out += ch;
    }
  }
  return out;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return out;
}

std::string replyFault(std::string_view reply) {
  // Made only for a fault: most replies have none.
  const auto name = [reply] { return shown(reply); };
  // The whole reply is compared, so a longer word such as fa passes.
  if (reply == "A" || reply == "a" || reply == "F" || reply == "f") {
    return messageText(_("\"%s\" opens the score panel (A and F end the course): the learner could never give "
                         "it as an answer; choose another word"),
                       name().c_str());
  }
  if (reply.find(',') != std::string_view::npos) {
    return messageText(_("\"%s\" holds a comma, and a comma ends the learner's reply: leave it out"), name().c_str());
  }
  if (reply.find('"') != std::string_view::npos) {
    return messageText(_("\"%s\" holds a double quote, which the learner's reply can never hold: leave it out"),
                       name().c_str());
  }
  for (char ch : reply) {
    if (static_cast<std::uint8_t>(ch) >= 0x80) {
      // The first such byte settles the result, as both branches return. For reação the typed form
      // is reacao, all below 0x80, and is proposed; if one byte stays high, the second message is
      // given.
      const std::string typed = typedForm(reply);
      bool plain = true;
      for (char t : typed) plain = plain && static_cast<std::uint8_t>(t) < 0x80;
      if (plain) {
        return messageText(_("\"%s\" has accents or a cedilla, and the learner types without them: write it "
                             "\"%s\""),
                           name().c_str(), shown(typed).c_str());
      }
      return messageText(_("\"%s\" holds a character the learner cannot type: write the answer as it is typed, "
                           "after an equals sign: [word=answer]"),
                         name().c_str());
    }
  }
  if (reply.starts_with(' ') || reply.ends_with(' ')) {
    return messageText(_("\"%s\" begins or ends with a space, and the learner's reply never does: remove the "
                         "space"),
                       name().c_str());
  }
  // Sixteen characters pass and 17 do not.
  if (reply.size() > kLongestReply) {
    return messageText(_("\"%s\" is %zu characters long; a reply has at most %zu, for the screen's room"),
                       name().c_str(), reply.size(), kLongestReply);
  }
  return {};
}

}  // namespace quindora
