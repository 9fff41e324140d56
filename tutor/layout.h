// Where everything the tutor shows stands, and in which colour: every row,
// column, width, box and colour of its screens, named in one place.
// Cells are the console's (row, column), counted from 1; boxes are pixel
// corners (x, y), both included.
#pragma once

#include "console/screen_model.h"

namespace quindora::layout {

struct Box {
  int x1;
  int y1;
  int x2;
  int y2;
  int colour;
};

// Palette colours used across the screens.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kText = 7;        // frames, instructions, advice
inline constexpr int kHighlight = 15;  // what the learner types, and words that stand out
}  // namespace colour

// Pixel edges shared by several boxes (640x480 unless told).
namespace pixel {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 639;
inline constexpr int kTop = 0;
// Top edge of the bottom area, inside text row 24: the instructions' and
// the score panel's outer frames begin here, and the course end clears down to it.
inline constexpr int kBottomAreaTop = 378;
inline constexpr int kBottomAreaBottom = 467;  // the instructions' outer frame
}  // namespace pixel

// The rows where frames are printed and scroll, during the frame cycle.
namespace text_area {
inline constexpr int kTop = 1;
inline constexpr int kBottom = 22;
inline constexpr Cell kFirstFrame = {2, 1};
inline constexpr int kColumns = 80;  // a frame text fills rows of this many characters
}  // namespace text_area

// Credits screen, 640x200: the boxes in the order drawn, all in colour 2.
namespace credits {
inline constexpr int kBoxColour = 2;
inline constexpr Box kScreenOutline = {pixel::kLeft, pixel::kTop, pixel::kRight, 193, kBoxColour};
inline constexpr Box kTitleBand = {4, 2, 635, 18, kBoxColour};        // filled, rows 1 to 3
inline constexpr Box kDepartmentBand = {4, 52, 635, 70, kBoxColour};  // filled, rows 7 to 9
inline constexpr Box kInstitutionOutline = {4, 20, 635, 50, kBoxColour};
inline constexpr Box kNestedOutlines[] = {
    {4, 135, 635, 145, kBoxColour}, {7, 137, 632, 143, kBoxColour}, {10, 139, 629, 141, kBoxColour}};

// The course's thirteen credits texts (lines 1 to 6 and 8 to 14; line 7 is
// the tutor's own), each with its room: `room` columns from its cell. A
// text that fills its room stands as it is. A shorter one sits in the room
// by the room's Fit and spaces fill the rest, so that it covers the same
// cells (over the title band too). A longer one is cut at the room's end.
enum class Fit {
  Left,     // from the room's first column
  Centred,  // in the room's middle; an odd space left over goes to the right
  // The book's title only: printed again, in its own colour and unpadded,
  // over the end of the citation, which ends with it. It ends where the
  // citation's text ends: in column 68 when the citation fills its room.
  CitationEnd,
};
struct Place {
  int line;
  Cell cell;
  int room;  // columns
  Fit fit;
};
inline constexpr Place kInstitution = {1, {4, 18}, 41, Fit::Centred};
inline constexpr Place kFaculty = {2, {5, 28}, 22, Fit::Centred};
inline constexpr Place kDepartment = {3, {6, 23}, 31, Fit::Centred};
// The course's title, code and teacher. The title and the teacher's lines
// begin with "Disciplina: " and "Professor:  ", which count in their rooms.
inline constexpr Place kCourseLines[] = {
    {4, {10, 22}, 36, Fit::Left}, {5, {11, 34}, 9, Fit::Centred}, {6, {12, 22}, 33, Fit::Left}};
// The book: the tutor's own line about it, then the citation (authors, then
// the title), the edition, and the title again over the citation. A course
// that names no book leaves the citation empty; none of the four shows then.
inline constexpr Cell kSourceIntro = {14, 14};
inline constexpr Place kCitation = {8, {15, 14}, 55, Fit::Left};
inline constexpr Place kEdition = {9, {16, 16}, 31, Fit::Left};
inline constexpr Place kBookTitle = {10, {15, 42}, 27, Fit::CitationEnd};
inline constexpr Place kFirstVersion = {11, {21, 9}, 65, Fit::Left};
inline constexpr Place kProducer = {12, {22, 9}, 56, Fit::Left};
inline constexpr Place kReformulation = {13, {24, 5}, 72, Fit::Left};  // the viewport's bottom row
inline constexpr Place kProgramTitle = {14, {1, 35}, 8, Fit::Centred};  // over the title band
// All thirteen in the course's order, for whoever checks a course's texts.
inline constexpr Place kPlaces[] = {kInstitution,    kFaculty,      kDepartment, kCourseLines[0], kCourseLines[1],
                                    kCourseLines[2], kCitation,     kEdition,    kBookTitle,      kFirstVersion,
                                    kProducer,       kReformulation, kProgramTitle};
constexpr bool inCourseOrder() {
  for (int i = 0; i < 13; ++i) {
    if (kPlaces[i].line != (i < 6 ? i + 1 : i + 2)) return false;
  }
  return true;
}
static_assert(inCourseOrder());
// Over a citation that fills its room, the book's title fills its own.
static_assert(kBookTitle.cell.column + kBookTitle.room == kCitation.cell.column + kCitation.room);
inline constexpr int kCourseColour = colour::kText;
inline constexpr int kBookColour = 2;  // the book and the program's credits
inline constexpr int kBookTitleColour = colour::kText;
}  // namespace credits

// The ENTER prompt, 640x480: ENTER flashes in two colours, taken in turn.
namespace enter_prompt {
inline constexpr Cell kLine = {13, 26};
inline constexpr Cell kWord = {13, 33};
inline constexpr int kFirstHighlight = 12;
inline constexpr int kSecondHighlight = 15;
}  // namespace enter_prompt

// The start number's question on row 1; the learner types from column 52,
// after the range and the "? " that the number's reading adds.
namespace start_prompt {
inline constexpr Cell kQuestion = {1, 1};
// " (1 a 54) ", in columns 40 to 49 for every course: spaces after it pad
// a one-digit range.
inline constexpr int kRangeWidth = 10;
inline constexpr Cell kTypedNumber = {1, 52};
inline constexpr int kTypedNumberWidth = 24;  // blanked before each question
}  // namespace start_prompt

// The answering instructions below the text area.
namespace instructions {
inline constexpr Cell kBlanksLine = {25, 6};
inline constexpr Cell kAccentsLine = {27, 17};
inline constexpr Cell kQuitLine = {29, 13};  // the viewport's bottom row then
inline constexpr Box kOuterBox = {pixel::kLeft, pixel::kBottomAreaTop, pixel::kRight, pixel::kBottomAreaBottom, 10};
inline constexpr Box kAccentsBox = {120, 413, 520, 433, colour::kText};
}  // namespace instructions

// The reply row of the frame cycle and the row below it. The row is the
// cursor's at the time; these are its columns and widths.
namespace reply_row {
inline constexpr int kPromptColumn = 1;
inline constexpr int kReplyColumn = 5;  // after the prompt's "  ? "
inline constexpr int kPraiseColumn = 21;
inline constexpr int kCorrectionColumn = 4;  // on the row below
inline constexpr int kSpacerWidth = 20;      // below a right reply
inline constexpr int kReplyEraserColumn = 3;
inline constexpr int kReplyEraserWidth = 61;
inline constexpr int kReplyEraserWidthScrolled = 60;  // when the rejection scrolled the viewport
inline constexpr int kRejectionEraserColumn = 4;
inline constexpr int kRejectionEraserWidth = 61;
inline constexpr int kRepeatedFrameColumn = 1;  // a frame asked again starts here
}  // namespace reply_row

// The course end: the text area and the instructions' top edge cleared,
// then the two advice lines, scrolled up to rows 20 and 21.
namespace course_end {
inline constexpr int kClosingColour = 10;
inline constexpr Box kCleared = {pixel::kLeft, pixel::kBottomAreaTop, pixel::kRight, pixel::kTop, colour::kBlack};
inline constexpr Cell kAdvice = {20, 1};
}  // namespace course_end

// The score panel, over the instructions, with the counts in an inner frame.
namespace score_panel {
inline constexpr int kViewportTop = 1;
inline constexpr int kViewportBottom = 29;
inline constexpr Box kCleared = {pixel::kLeft, pixel::kBottomAreaTop, pixel::kRight, pixel::kBottomAreaBottom,
                                 colour::kBlack};
inline constexpr int kFrameColour = 2;
inline constexpr Box kOuterFrame = {pixel::kLeft, pixel::kBottomAreaTop, pixel::kRight, 454, kFrameColour};
inline constexpr Box kCountsFrame = {2, 426, 637, 452, kFrameColour};
inline constexpr Cell kCounts = {28, 20};
inline constexpr int kCountsColour = 10;
inline constexpr Cell kRestartLine = {25, 20};
inline constexpr Cell kQuitLine = {26, 20};
inline constexpr int kLinesColour = 2;
inline constexpr Cell kRestartKey = {25, 53};  // between the restart line's colon and period
inline constexpr Cell kQuitKey = {26, 53};
}  // namespace score_panel

}  // namespace quindora::layout
