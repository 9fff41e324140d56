// A course as the tutor takes it: the frame table's stored form and the
// credits texts supplied with it, as code page 860 bytes. The course built
// into the program is one; a course read at run time is another.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quindora {

struct Course {
  // The stored form to hand to FrameTable.
  std::string frameTable;
  // The credits texts in file order: lines 1 to 6 and 8 to 14 of the title
  // screen (line 7 is the tutor's own). Each has a room on the screen
  // (tutor/layout.h, layout::credits::kPlaces) and may be shorter.
  std::array<std::string, 13> credits;
  // How many main frames ("01- " to the last), 1 to 99: the start
  // selection's range.
  int mainFrames = 54;

  // Credits line n, for n = 1 to 6 and 8 to 14; any other n gives an empty view.
  std::string_view creditLine(int n) const;
  // A course that names no source book leaves its citation (line 8) empty;
  // the book's lines are then not shown.
  bool namesSourceBook() const { return !creditLine(8).empty(); }
};

// The course built into the program.
const Course& builtInCourse();

// The built-in course's stored form and credits line n (as Course::creditLine).
std::string_view courseFrameTable();
std::string_view creditLine(int n);

}  // namespace quindora
