// How a reply is judged: the case rule, then one table of replies against
// records, each with the judgement the frame cycle acts on.
#include "tutor/reply_judgement.h"

#include <gtest/gtest.h>

#include "console/codepage/codepage860.h"
#include "tutor/upper_case.h"

namespace quindora {
namespace {

std::string cp860(std::string_view utf8) { return utf8ToCp860(utf8); }

TEST(UpperCase, OnlyPlainLettersChange) {
  EXPECT_EQ(upperCase("reflexos"), "REFLEXOS");
  EXPECT_EQ(upperCase("Vomitar"), "VOMITAR");
  EXPECT_EQ(upperCase("nao e"), "NAO E");
  EXPECT_EQ(upperCase("a1z{`~"), "A1Z{`~");
  // Accented code page 860 letters stay as they are.
  EXPECT_EQ(upperCase(cp860("estímulo ação")), cp860("ESTíMULO AçãO"));
  EXPECT_EQ(upperCase(""), "");
}

const char* nameOf(Judgement judgement) {
  switch (judgement) {
    case Judgement::Empty: return "empty";
    case Judgement::Quit: return "quit";
    case Judgement::Wrong: return "wrong";
    case Judgement::Alternate: return "alternate";
    case Judgement::Right: return "right";
  }
  return "?";
}

TEST(ReplyJudgement, TheFirstTestThatHoldsDecides) {
  const FrameRecord plain{"01- ", "text", "reflexos", " "};
  const FrameRecord withAlternate{"02- ", "text", "responde", "reage"};
  const FrameRecord capitalised{"38a ", "text", "Vomitar", " "};
  const FrameRecord twoWords{"19b ", "text", "nao e", " "};
  // An answer that is also its alternate (no course has one).
  const FrameRecord sameTwice{"09- ", "text", "elicia", "ELICIA"};
  const FrameRecord accentless{"07- ", "text", "estimulo", " "};
  // Answers that are quit replies never get that far.
  const FrameRecord quitAnswer{"09- ", "text", "a", "f"};
  const struct {
    std::string reply;
    const FrameRecord& record;
    Judgement judgement;
  } cases[] = {
      {"", plain, Judgement::Empty},
      {"A", plain, Judgement::Quit},
      {"a", plain, Judgement::Quit},
      {"F", plain, Judgement::Quit},
      {"f", plain, Judgement::Quit},
      {"A", quitAnswer, Judgement::Quit},
      {"f", quitAnswer, Judgement::Quit},
      {"reflexos", plain, Judgement::Right},
      {"Reflexos", plain, Judgement::Right},
      {"REFLEXOS", plain, Judgement::Right},
      {"reflexo", plain, Judgement::Wrong},
      {"reflexos ", plain, Judgement::Wrong},
      {"AF", plain, Judgement::Wrong},
      {"reage", withAlternate, Judgement::Alternate},
      {"REAGE", withAlternate, Judgement::Alternate},
      {"responde", withAlternate, Judgement::Right},
      {"reagem", withAlternate, Judgement::Wrong},
      {"vomitar", capitalised, Judgement::Right},
      {"nao e", twoWords, Judgement::Right},
      {"naoe", twoWords, Judgement::Wrong},
      {"elicia", sameTwice, Judgement::Alternate},
      // Accents are not folded.
      {cp860("estímulo"), accentless, Judgement::Wrong},
      {cp860("não é"), twoWords, Judgement::Wrong},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(nameOf(judgeReply(c.reply, c.record)), nameOf(c.judgement))
        << "[" << c.reply << "] for " << c.record.label;
  }
}

}  // namespace
}  // namespace quindora
