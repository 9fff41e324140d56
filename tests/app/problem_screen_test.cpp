// A course file's problems shown on the screen, for a program started
// without a terminal: as many as fit above how to see them all, until a key.
#include "app/problem_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/headless/script_reader.h"
#include "console/codepage/codepage860.h"
#include "console/row_text.h"

namespace quindora {
namespace {

class LastScreen final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel& screen, double) override {
    rows.clear();
    for (int row = 1; row <= 30; ++row) rows.push_back(cp860ToUtf8(rowText(screen, row)));
  }
  void onBeep() override {}
  void onTone(double, double) override {}
  std::vector<std::string> rows;
};

std::vector<std::string> shownAfterAKey(std::vector<std::string> problems) {
  LastScreen screen;
  HeadlessBackend backend(readScript("{shot}x").items, screen, 36000.0);
  const ProgramOutcome outcome = runProgram(backend, problemScreen(std::move(problems), "c.curso"));
  EXPECT_EQ(outcome.reason, EndReason::Quit) << "a key closes it";
  return screen.rows;
}

std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(ProblemScreen, ShowsTheProblemsAndHowToCheckTheFile) {
  const std::vector<std::string> rows =
      shownAfterAKey({"c.curso:5:4: a blank without its word", "c.curso:7:1: the character “ (U+201C) cannot be shown"});
  EXPECT_EQ(trimmed(rows[0]), "c.curso:5:4: a blank without its word");
  EXPECT_EQ(trimmed(rows[1]), "c.curso:7:1: the character ? (U+201C) cannot be shown");
  // The last words of the way to check it, wrapped at a space.
  EXPECT_EQ(trimmed(rows[28]), "with: quindora --check c.curso");
  EXPECT_EQ(trimmed(rows[29]), "Press any key to close.");
}

TEST(ProblemScreen, ProblemsThatDoNotFitAreCounted) {
  std::vector<std::string> problems;
  std::string words;
  for (int i = 0; i < 20; ++i) words += " word";
  for (int i = 1; i <= 40; ++i) problems.push_back("c.curso:" + std::to_string(i) + ":1:" + words);
  const std::vector<std::string> rows = shownAfterAKey(problems);
  // Two rows a problem: 13 of them in rows 1 to 26.
  EXPECT_EQ(trimmed(rows[24]).substr(0, 11), "c.curso:13:");
  EXPECT_EQ(trimmed(rows[26]), "");
  EXPECT_EQ(trimmed(rows[27]).substr(0, 30), "problems not shown here: 27; t");
}

}  // namespace
}  // namespace quindora
