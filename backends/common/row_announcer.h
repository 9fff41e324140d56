// What a screen reader is told: the text rows of the screen that changed
// since the last announcement, in reading order (top to bottom), as plain
// UTF-8 read as speech (a row the text viewport scrolled up counts as the
// row it was, so that a scroll says only the rows it brought in), at the
// moments the program cues (a line read begins, one ends, a single key is
// awaited), once the screen of that moment is up. Knows no device: a
// backend shows it the screen at each present, passes on the program's
// cues, and asks at each wait whether there is something to say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"

namespace quindora {

// A row of text (UTF-8) as it is read aloud: the punctuation a reader would
// spell out or skip without a word is read as what it means on the screen.
// A run of three or more periods is a blank (spoken::kBlank); a "?" alone
// at the row's start is a line read's prompt (spoken::kReplyPrompt); a run
// of two or more ">" or "<" points at what follows and is dropped; runs of
// spaces are one space, none at either end. Every other character stays,
// so words keep their own punctuation ("CORRETO!", "01-", "(força)").
std::string spokenRow(std::string_view row);

class RowAnnouncer {
 public:
  // Takes the text of every row as the screen shows it now.
  void see(const ScreenModel& screen);
  // The program cued a moment: the next wait announces.
  void cue() { cued_ = true; }
  // At a wait (for input or on the clock): the announcement due, if the
  // program cued one since the last wait and something changed.
  std::optional<std::string> atWait();

  // The rows seen that differ from those last announced, each as spokenRow
  // reads it, rows that read as nothing left out, joined by "\n"; "" when
  // there is nothing new to say. What was seen counts as announced from
  // now on.
  std::string announce();

 private:
  // The rows last announced as they stand after the scrolls seen since:
  // each viewport row takes the one below it, the bottom one blank.
  void scrollAnnounced();

  std::vector<std::string> seen_;       // code page 860, one string a row
  std::vector<std::string> announced_;
  std::uint64_t scrollsSeen_ = 0;       // the screen's scroll count at see
  std::uint64_t scrollsAnnounced_ = 0;  // and at the last announcement
  int viewportTop_ = 1;                 // the text viewport at see
  int viewportBottom_ = 1;
  bool cued_ = false;
};

}  // namespace quindora
