// What a screen reader is told: the text rows of the screen that changed
// since the last announcement, in reading order (top to bottom), as plain
// UTF-8. Knows no device: a backend shows it the screen at each present and
// asks for an announcement when the program has something to say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_model.h"

namespace quindora {

class RowAnnouncer {
 public:
  // Takes the text of every row as the screen shows it now.
  void see(const ScreenModel& screen);
  // The rows seen that differ from those last announced, each without its
  // trailing blanks, rows blank now left out, joined by "\n"; "" when there
  // is nothing new to say. What was seen counts as announced from now on.
  std::string announce();

 private:
  std::vector<std::string> seen_;       // code page 860, one string a row
  std::vector<std::string> announced_;
};

}  // namespace quindora
