// The row announcer over a screen model: only rows that changed are said,
// in reading order, as UTF-8 read as speech, and only at a cued wait.
#include "backends/common/row_announcer.h"

#include <gtest/gtest.h>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

void printAt(ScreenModel& screen, int row, int column, const std::string& utf8) {
  ASSERT_TRUE(screen.moveCursor(row, column));
  screen.printText(utf8ToCp860(utf8));
}

TEST(RowAnnouncer, SaysTheRowsThatChangedInReadingOrder) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 5, 3, "segunda");
  printAt(screen, 2, 10, "primeira   ");
  printAt(screen, 9, 1, "ação é reflexo");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "primeira\nsegunda\nação é reflexo");

  // Nothing changed: nothing to say. Then one row changes, another is
  // written again as it was, a third is blanked: only the first is said.
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "");
  printAt(screen, 5, 3, "SEGUNDA");
  printAt(screen, 2, 10, "primeira");
  printAt(screen, 9, 1, std::string(20, ' '));
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "SEGUNDA");
}

// Rows as the screen shows them, and what is said for each.
TEST(SpokenRow, ReadsTheScreensPunctuationAsWhatItMeans) {
  const struct {
    const char* row;
    const char* said;
  } cases[] = {
      // Blanks: of any length from three periods, one or two to a row,
      // before the punctuation that follows them, never run into a word.
      {"Existem muitos outros .......      ", "Existem muitos outros lacuna"},
      {"é o .......; o martelo, o .......", "é o lacuna; o martelo, o lacuna"},
      {"o estímulo ...... a resposta.", "o estímulo lacuna a resposta."},
      {"Toda resposta tem a sua ........", "Toda resposta tem a sua lacuna"},
      {"abaixo do ......., e a perna", "abaixo do lacuna, e a perna"},
      {"(.........) ação.......e", "(lacuna) ação lacuna e"},
      {"fim.. ou .", "fim.. ou ."},
      // The reply prompt, alone or with the reply typed after it; a "?"
      // elsewhere is the text's own.
      {"  ?", "resposta"},
      {"  ? reflexo", "resposta reflexo"},
      {"  ? ação é", "resposta ação é"},
      {"  ?reflexo", "?reflexo"},
      {"para examinar o reflexo?         Um .......", "para examinar o reflexo? Um lacuna"},
      {"Indique o número da pergunta desejada:  (1 a 54) ? 7", "Indique o número da pergunta desejada: (1 a 54) ? 7"},
      // The verdicts, whole; the arrows before the technical term dropped.
      {"  ? REFLEXOS        CORRETO!  MUITO BEM!", "resposta REFLEXOS CORRETO! MUITO BEM!"},
      {"    INCORRETO!  Tente outra vez.", "INCORRETO! Tente outra vez."},
      {"   A resposta está certa, mas o termo técnico correto é >>>>>> RESPONDE",
       "A resposta está certa, mas o termo técnico correto é RESPONDE"},
      {"de>>>>para <<ali>> >", "de para ali >"},
      // Labels, counts and the screens' lines, spaces collapsed.
      {"06a Estímulo é o que pode causar resposta;", "06a Estímulo é o que pode causar resposta;"},
      {"PERGUNTAS:     1            ERROS:     1", "PERGUNTAS: 1 ERROS: 1"},
      {"Tecle  ENTER  para prosseguir.", "Tecle ENTER para prosseguir."},
      // Rows that are only punctuation, or nothing.
      {".......", "lacuna"},
      {"   >>>>>>   <<<<  ", ""},
      {"?", "resposta"},
      {"!", "!"},
      {"    ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(spokenRow(c.row), c.said) << '"' << c.row << '"';
}

// A changed row that reads as nothing is left out, with no empty line.
TEST(RowAnnouncer, SaysTheRowsAsSpokenAndLeavesOutThoseThatSayNothing) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 1, 1, "Um .......");
  printAt(screen, 2, 1, "  ? martelo");
  printAt(screen, 3, 10, ">>>>>>");
  printAt(screen, 4, 2, "   INCORRETO!  Tente outra vez.");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "Um lacuna\nresposta martelo\nINCORRETO! Tente outra vez.");
}

TEST(RowAnnouncer, AnotherModeIsAllNew) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 1, 1, "linha");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "linha");
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  printAt(screen, 1, 1, "linha");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "linha");
}

// Once the text viewport has scrolled, the rows it moved up are not new:
// only what the scroll brought in, and a row changed besides, are said.
TEST(RowAnnouncer, AScrollSaysOnlyTheRowsItBroughtIn) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 28, 1, "fora da área");
  ASSERT_TRUE(screen.setTextViewport(1, 4));
  ASSERT_TRUE(screen.moveCursor(1, 1));
  for (const char* line : {"um", "dois", "três", "quatro"}) {
    screen.printText(utf8ToCp860(line));
    if (std::string(line) != "quatro") screen.endLine();
  }
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "um\ndois\ntrês\nquatro\nfora da área");

  screen.endLine();  // one scroll
  screen.printText(utf8ToCp860("cinco"));
  screen.endLine();  // and another
  screen.printText(utf8ToCp860("seis"));
  ASSERT_TRUE(screen.setTextViewport(1, 30));
  printAt(screen, 28, 1, "mudou       ");
  ASSERT_TRUE(screen.setTextViewport(1, 4));
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "cinco\nseis\nmudou");

  // More scrolls than the viewport has rows: all of it is new.
  ASSERT_TRUE(screen.moveCursor(4, 1));
  for (int i = 0; i < 5; ++i) screen.endLine();
  screen.printText(utf8ToCp860("sete"));
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "sete");
}

TEST(RowAnnouncer, SpeaksOnlyAtTheFirstWaitAfterACue) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 1, 1, "antes");
  announcer.see(screen);
  EXPECT_EQ(announcer.atWait(), std::nullopt);  // not cued: typing, say

  announcer.cue();
  printAt(screen, 2, 1, "depois");
  announcer.see(screen);
  EXPECT_EQ(announcer.atWait(), "antes\ndepois");
  EXPECT_EQ(announcer.atWait(), std::nullopt);  // the cue is spent

  announcer.cue();
  EXPECT_EQ(announcer.atWait(), std::nullopt);  // cued, but nothing new
}

}  // namespace
}  // namespace quindora
