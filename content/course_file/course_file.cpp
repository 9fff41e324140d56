/*
 * Reads a teacher's text into a course's stored frame table and credits, or into problems placed
 * by line and column. Each line is turned into code page 860, and the paragraphs between empty
 * lines go to a CourseBuilder as fields, a frame or the closing message. The builder shares the
 * reading's problem list and goes on after most problems, so one reading can tell many. Its finish
 * must come last: it makes the credits, sorts the problems and sets the course when nothing but
 * warnings was found.
 */
#include "content/course_file/course_file.h"

#include <algorithm>
#include <cstdint>

#include "console/codepage/codepage860.h"
#include "content/course_file/credits.h"
#include "content/course_file/passage.h"
#include "content/course_file/replies.h"
#include "content/course_file/text_lines.h"
#include "po/messages.h"

namespace quindora {
namespace {

constexpr int kMostFrames = 99;
constexpr int kMostBlanks = 3;
constexpr std::string_view kSignature = "curso quindora";
// Part of the format: the message a course gives when it writes none.
constexpr std::string_view kDefaultClosing =
    "                    Voc\x88 concluiu a \xA3ltima quest\x84o do programa."
    "                                          MUITO BEM! ";

std::string hexCode(char32_t c) {
  // As printf's "U+%04X", without printf (whose floating-point half the
  // browser's wasm would carry).
  std::string digits;
  // Digits go in front from the lowest up; the size test pads short codes, so 0xE9 gives U+00E9,
  // while 0x1F600 keeps its five digits.
  for (std::uint32_t rest = c; rest != 0 || digits.size() < 4; rest >>= 4) {
    digits.insert(digits.begin(), "0123456789ABCDEF"[rest & 0xF]);
  }
  return "U+" + digits;
}

// A line of the file: comment, empty, or text in code page 860 with the
// spaces at its two ends cut. Characters the screen cannot show are named.
struct ContentLine {
  enum class Kind { Empty, Comment, Text } kind = Kind::Empty;
  // For an empty or comment line only the number is filled in.
  SourceLine source;
};

// What a word processor puts for a character the screen has: the one to
// write instead, as the message names it; 0 for a character it has none for.
struct Replacement {
  char32_t c;
  char32_t with;
};
constexpr Replacement kReplacements[] = {
    {0x201C, U'\u00AB'}, {0x201E, U'\u00AB'}, {0x201D, U'\u00BB'}, {0x201F, U'\u00BB'},  // curly double quotes
    {0x2018, U'\''},     {0x2019, U'\''},     {0x201A, U'\''},     {0x201B, U'\''},      // curly single quotes
    {0x2013, U'-'},      {0x2014, U'-'},      {0x2015, U'-'},                             // dashes
    {0x2010, U'-'},      {0x2011, U'-'},      {0x2212, U'-'},                             // hyphens, minus
    {0x2026, U'.'},                                                                       // ellipsis
};

char32_t replacementOf(char32_t c) {
  for (const Replacement& r : kReplacements) {
    if (r.c == c) return r.with;
  }
  return 0;
}

// The problem of a character the screen cannot show, at `index` of its line:
// the character to write instead where there is a usual one, else its code.
[[gnu::noinline]] void cannotShow(std::vector<CourseProblem>& problems, int line, std::size_t index, char32_t c) {
  std::string shown;
  // A control character is not put into the message; the empty `shown` later picks the wording
  // that gives its code alone.
  if (c >= 0x20 && c != 0x7F) appendUtf8(shown, c);
  std::string message;
  const char32_t with = replacementOf(c);
  if (with == U'\u00AB' || with == U'\u00BB') {
    std::string quote;
    appendUtf8(quote, with);
    message = messageText(_("the character %s cannot be shown on the screen: replace it by %s, or by ' (a straight "
                            "double quote cannot stand in a text either)"),
                          shown.c_str(), quote.c_str());
  } else if (with == U'\'') {
    message = messageText(_("the character %s cannot be shown on the screen: replace it by the straight quote '"),
                          shown.c_str());
  } else if (with == U'-' && c >= 0x2013 && c <= 0x2015) {
    // The range keeps the true dashes apart from the hyphens and the minus sign, which also map to
    // '-' but get no advice about a comma.
    message = messageText(_("the character %s cannot be shown on the screen: replace it by a hyphen, -, or by a "
                            "comma"),
                          shown.c_str());
  } else if (with == U'-') {
    message = messageText(_("the character %s cannot be shown on the screen: replace it by a hyphen, -"),
                          shown.c_str());
  } else if (with == U'.') {
    message = messageText(_("the character %s cannot be shown on the screen: replace it by three periods, ..."),
                          shown.c_str());
  } else if (shown.empty()) {
    message = messageText(_("the character %s cannot be shown on the screen: remove it"), hexCode(c).c_str());
  } else {
    message = messageText(_("the character %s (%s) cannot be shown on the screen: replace it or remove it"),
                          shown.c_str(), hexCode(c).c_str());
  }
  // `index` counts from 0 in the line before its ends are cut, so adding 1 gives the column as
  // written.
  problems.push_back({line, static_cast<int>(index) + 1, std::move(message)});
}

// Keeps one byte for each character between the cut ends, so byte i of the result stands at column
// `source.column` + i. The later code computes its columns from this.
ContentLine contentLine(const TextLine& line, std::vector<CourseProblem>& problems) {
  ContentLine out;
  out.source.number = line.number;
  std::size_t first = 0;
  auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; };
  while (first < line.chars.size() && blank(line.chars[first])) ++first;
  std::size_t end = line.chars.size();
  while (end > first && blank(line.chars[end - 1])) --end;
  if (first == end) return out;
  // Tested before any conversion, so a comment may hold characters the screen lacks without a
  // problem being told.
  if (line.chars[first] == U'#') {
    out.kind = ContentLine::Kind::Comment;
    return out;
  }
  out.kind = ContentLine::Kind::Text;
  out.source.column = static_cast<int>(first) + 1;
  // One byte a character.
  out.source.bytes.resize(end - first);
  char* const bytes = out.source.bytes.data();
  // Each usual character of a word processor is told where it stands (both
  // quotes of a pair); of the others, the line's first only, so that a line
  // in another alphabet is one problem, not one a letter.
  bool toldOther = false;
  for (std::size_t i = first; i < end; ++i) {
    // A tab or a no-break space inside the text becomes a plain space, so the later code has one
    // kind of blank to deal with.
    const char32_t c = blank(line.chars[i]) ? U' ' : line.chars[i];
    // Control codes are refused before the conversion and control bytes after it, so neither kind
    // gets into the text.
    const std::optional<std::uint8_t> byte = c >= 0x20 && c != 0x7F ? unicodeToCp860(c) : std::nullopt;
    if (!byte || *byte < 0x20 || *byte == 0x7F) {
      if (replacementOf(c) != 0) {
        cannotShow(problems, line.number, i, c);
      } else if (!toldOther) {
        cannotShow(problems, line.number, i, c);
        toldOther = true;
      }
      bytes[i - first] = '?';
    } else {
      bytes[i - first] = static_cast<char>(*byte);
    }
  }
  return out;
}

// The text a line's name ends in ("Reforço a:"), folded as typed;
// `rest` gets where the line goes on after the colon.
std::string nameBeforeColon(const SourceLine& line, std::size_t* rest) {
  const std::size_t colon = line.bytes.find(':');
  // `rest` is left untouched here, so a caller must give it a value of its own first.
  if (colon == std::string::npos) return {};
  std::string key;
  for (char c : typedForm(std::string_view(line.bytes).substr(0, colon))) {
    // Drops leading spaces and shrinks runs to one, so that "Mensagem   final :" still gives
    // "mensagem final".
    if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += c;
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  // When nothing follows the colon, `rest` ends up equal to the line's size; callers test for that
  // before taking the remainder.
  std::size_t at = colon + 1;
  while (at < line.bytes.size() && line.bytes[at] == ' ') ++at;
  *rest = at;
  return key;
}

// The name before the colon of a line that reads as "Name: text" (one to
// three words of letters), as the line writes it; empty when it does not.
std::string nameOfFieldForm(const SourceLine& line) {
  const std::size_t colon = line.bytes.find(':');
  if (colon == std::string::npos) return {};
  std::string_view name = std::string_view(line.bytes).substr(0, colon);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  int words = 0;
  bool inWord = false;
  for (char c : typedForm(name)) {
    if (c == ' ') {
      inWord = false;
      continue;
    }
    // Any character but a letter or a space rules the line out. This check runs on the folded
    // form, so accented letters can pass, while the name returned keeps its own spelling.
    if (c < 'a' || c > 'z') return {};
    if (!inWord) ++words;
    inWord = true;
  }
  if (words == 0 || words > 3) return {};
  return cp860ToUtf8(std::string(name));
}

// The part of a line from byte `at` on, as a line of its own.
SourceLine restOf(const SourceLine& line, std::size_t at) {
  // One byte is one column, so the rest from byte 11 of a line at column 3 starts at column 14.
  return {line.number, line.column + static_cast<int>(at), line.bytes.substr(at)};
}

// The stored form's item: the value between double quotes, then `after`.
void appendItem(std::string& to, std::string_view value, char after) {
  // The value goes in without escaping, so it must not hold a double quote itself.
  to += '"';
  to += value;
  to += '"';
  to += after;
}

// Needs n from 0 to 99: 7 gives "07". A frame numbered past kMostFrames is turned away before its
// number is made.
std::string twoDigits(int n) {
  std::string digits(2, '0');
  digits[0] = static_cast<char>('0' + n / 10);
  digits[1] = static_cast<char>('0' + n % 10);
  return digits;
}

// The problems by line and column, those of one place in the order found: a
// merge sort of their indices, in far fewer bytes of the browser's code than
// std::stable_sort's.
void sortByPlace(std::vector<CourseProblem>& problems) {
  const std::size_t n = problems.size();
  if (n < 2) return;
  // Strict: of two problems at one place neither is before the other. The merge takes from the
  // right run only when this holds, so ties keep the order in which they were found.
  auto before = [&problems](std::size_t a, std::size_t b) {
    const CourseProblem& x = problems[a];
    const CourseProblem& y = problems[b];
    return x.line != y.line ? x.line < y.line : x.column < y.column;
  };
  std::vector<std::size_t> order(n);
  std::vector<std::size_t> merged(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  // Each pass merges neighbouring sorted runs of `width` indices into runs twice as long.
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t low = 0; low < n; low += 2 * width) {
      // The limits cut the last runs short: with n = 5 and width 2, the pair from 4 has middle 5
      // and high 5, and its one index is just copied.
      const std::size_t middle = std::min(low + width, n);
      const std::size_t high = std::min(low + 2 * width, n);
      std::size_t a = low;
      std::size_t b = middle;
      std::size_t out = low;
      while (a < middle && b < high) merged[out++] = before(order[b], order[a]) ? order[b++] : order[a++];
      while (a < middle) merged[out++] = order[a++];
      while (b < high) merged[out++] = order[b++];
    }
    // `order` must hold the result of this pass, as the next pass and the final loop read from it.
    order.swap(merged);
  }
  std::vector<CourseProblem> sorted;
  sorted.reserve(n);
  // Each index occurs once in `order`, so no problem is moved from twice.
  for (std::size_t i : order) sorted.push_back(std::move(problems[i]));
  problems = std::move(sorted);
}

// Takes the parts of a course in file order and adds the records of each frame to the stored form
// as it goes. The problem list belongs to the caller and must outlive the builder. Methods may
// leave incomplete or unsuitable records behind after a problem, because finish looks at the whole
// list before it hands out a course. finish moves the stored form out, so it is called once.
class CourseBuilder {
 public:
  explicit CourseBuilder(std::vector<CourseProblem>& problems) : problems_(problems) {}

  void field(const SourceLine& line, int id, std::string_view spelling, std::size_t valueAt) {
    const std::string name(spelling);
    if (framesStarted_) {
      problem(line, 0,
              messageText(_("the fields, such as \"%s\", come before the first frame: move this line up"),
                          name.c_str()));
      return;
    }
    // Compares ids, not spellings, so "Professor" and "Professora" count as the same field.
    for (const CourseField& given : fields_) {
      if (given.id == id) {
        problem(line, 0, messageText(_("the field \"%s\" is given twice: keep one"), name.c_str()));
        return;
      }
    }
    std::string value;
    // Shrinks each run of spaces to one; creditsOf relies on this when it splits a value into
    // words at single spaces.
    for (std::size_t i = valueAt; i < line.bytes.size(); ++i) {
      const char c = line.bytes[i];
      if (c == ' ' && (value.empty() || value.back() == ' ')) continue;
      value += c;
    }
    if (value.empty()) {
      problem(line, 0, messageText(_("the field \"%s\" has no text after its colon"), name.c_str()));
      return;
    }
    fields_.push_back({id, spelling, value, line.number, line.column + static_cast<int>(valueAt)});
  }

  // One frame: its own lines, then any follow-up's own text ("Reforço a:").
  void frame(const std::vector<SourceLine>& lines) {
    // Set before any check can return, so a field after a faulty first frame is still told to move
    // up.
    framesStarted_ = true;
    ++frames_;
    // Equality tells the excess once, at frame 100; later frames are counted but passed over in
    // silence.
    if (frames_ == kMostFrames + 1) {
      problem(lines.front(), 0,
              messageText(_("this is frame %d, and a course has at most %d: make two courses of it"),
                          kMostFrames + 1, kMostFrames));
    }
    if (frames_ > kMostFrames) return;

    struct Segment {
      std::vector<SourceLine> lines;
      int line = 0;
      int column = 1;
    };
    // Index 0 holds the frame's own lines, 1 those of follow-up a, 2 those of b. A `line` of 0
    // marks a follow-up that is not written.
    Segment segments[3];
    segments[0].line = lines.front().number;
    int open = 0;
    for (const SourceLine& line : lines) {
      std::size_t rest = 0;
      const std::string name = nameBeforeColon(line, &rest);
      int which = 0;
      if (name == "reforco a") which = 1;
      if (name == "reforco b") which = 2;
      // A bare "Reforço:" means the next follow-up: a after the frame's own text, b after a. The
      // limit keeps it at b after that.
      if (name == "reforco") which = std::min(open + 1, 2);
      if (which > 0) {
        if (!segments[which].lines.empty() || segments[which].line != 0) {
          problem(line, 0, messageText(_("follow-up %s is written twice"), followUpLabel(which).c_str()));
        }
        open = which;
        segments[which].line = line.number;
        segments[which].column = line.column;
        // Text on the same line as the name opens the follow-up; a name alone on its line adds
        // nothing.
        if (rest < line.bytes.size()) segments[which].lines.push_back(restOf(line, rest));
        continue;
      }
      segments[open].lines.push_back(line);
    }

    // The frame's passage, then each follow-up's own text, in place: a
    // record takes up one of them.
    Passage owned[kMostBlanks];
    owned[0] = readPassage(segments[0].lines, problems_);
    const Passage& main = owned[0];
    std::size_t ownedCount = 1;
    const std::string number = twoDigits(frames_);
    const int blanks = static_cast<int>(main.blanks.size());
    if (blanks == 0) {
      problem(lines.front(), 0,
              messageText(_("frame %s has no blank: put the word the learner is to type between square "
                            "brackets, [like this]"),
                          number.c_str()));
      return;
    }
    if (blanks > kMostBlanks) {
      // Blanks count from 0, so index kMostBlanks is the fourth, the first one too many.
      const Blank& fourth = main.blanks[kMostBlanks];
      problems_.push_back({fourth.line, fourth.column,
                           messageText(_("frame %s has %d blanks, and a frame has at most %d: make two frames "
                                         "of it"),
                                       number.c_str(), blanks, kMostBlanks)});
      return;
    }
    for (int which = 1; which < 3; ++which) {
      // With two blanks only a can exist, with one blank neither. There is no return, as the loop
      // below stops at `blanks` and does not read the extra follow-up.
      if (segments[which].line != 0 && which >= blanks) {
        problems_.push_back({segments[which].line, segments[which].column,
                             messageText(_("frame %s has no follow-up %s: only a frame with two or three blanks has "
                                           "the follow-up a, and only one with three has b"),
                                         number.c_str(), followUpLabel(which).c_str())});
      }
    }

    // Each record: a passage and how many of its blanks are written out.
    std::size_t passage = 0;
    int filled = 0;
    // A frame of three blanks gives three records. With no follow-up written, 01-, 01a and 01b all
    // use the main passage with 0, 1 and 2 blanks filled. If a has its own text, 01a uses that
    // with 0 filled and 01b the same with 1.
    for (int which = 0; which < blanks; ++which) {
      if (which > 0) {
        if (segments[which].line != 0) {
          owned[ownedCount] = readPassage(segments[which].lines, problems_);
          passage = ownedCount++;
          filled = 0;
          // Of three blanks, a must have two and b one. This keeps `filled` below the passage's
          // number of blanks, which record needs for its index.
          const int expected = blanks - which;
          const int has = static_cast<int>(owned[passage].blanks.size());
          if (has != expected) {
            problems_.push_back({segments[which].line, segments[which].column,
                                 messageText(_("follow-up %s takes up the passage with one blank fewer than "
                                               "the frame before it (blanks it should have: %d; it has: %d)"),
                                             followUpLabel(which).c_str(), expected, has)});
            return;
          }
        } else {
          ++filled;
        }
      }
      // Makes the four characters of a label, such as "07- " or "07a ".
      std::string label = number;
      label += which == 0 ? '-' : which == 1 ? 'a' : 'b';
      label += ' ';
      // A follow-up of its own text is placed there, one made by itself at its frame.
      const bool own = which > 0 && segments[which].line != 0;
      record(label, owned[passage], filled, own ? segments[which].line : lines.front().number,
             own ? segments[which].column : lines.front().column);
    }
  }

  void closing(const std::vector<SourceLine>& lines, int line, int column) {
    // Set even when no text follows, so that a later paragraph is still told as out of place.
    closingSeen_ = true;
    // The stored closing text stays empty, and finish puts the default message in its place.
    if (lines.empty()) return;
    const Passage passage = readPassage(lines, problems_);
    if (!passage.blanks.empty()) {
      problems_.push_back({passage.blanks.front().line, passage.blanks.front().column,
                           _("the closing message cannot have a blank: the learner answers nothing there")});
    }
    const LaidOut laid = layOut(passage, 0, closingRows(), &problems_);
    if (laid.rows > closingRows().maxRows) {
      // The rows can be too many with no word counted as left out; at least one keeps the message
      // from saying 0.
      const int over = std::max(laid.wordsOver, 1);
      problems_.push_back(
          {line, column,
           over == 1 ? messageText(_("the closing message takes %d rows of the screen, and only %d fit (%d word is "
                                     "left out): shorten it"),
                                   laid.rows, closingRows().maxRows, over)
                     : messageText(_("the closing message takes %d rows of the screen, and only %d fit (%d words "
                                     "are left out): shorten it"),
                                   laid.rows, closingRows().maxRows, over)});
    }
    closingText_ = laid.text;
  }

  bool closingSeen() const { return closingSeen_; }
  bool framesStarted() const { return framesStarted_; }

  void finish(CourseReading& reading, int lastLine) {
    std::string title;
    // Runs before the sort and the check for errors because it can add problems of its own. The
    // title is handed over even when the course is refused.
    const std::array<std::string, 13> credits = creditsOf(fields_, title, problems_);
    reading.title = title;
    if (frames_ == 0) {
      // `lastLine` is 0 when nothing follows the signature, and lines count from 1.
      problems_.push_back({std::max(lastLine, 1), 1,
                           _("the course has no frame: write the frames after the fields, an empty line "
                             "before each")});
    }
    sortByPlace(problems_);
    for (const CourseProblem& problem : problems_) {
      // Leaves `reading.course` unset; the reading then carries its title and the sorted problems.
      if (!problem.warning) return;
    }
    Course course;
    course.frameTable = std::move(storedForm_);
    // The closing record: a label of four spaces, which courseBrowserData takes as the end of the
    // table, then the message and two single spaces for the answer and the alternate.
    appendItem(course.frameTable, "    ", ',');
    appendItem(course.frameTable, closingText_.empty() ? kDefaultClosing : closingText_, ',');
    appendItem(course.frameTable, " ", ',');
    appendItem(course.frameTable, " ", '\n');
    course.credits = credits;
    course.mainFrames = frames_;
    reading.course = std::move(course);
  }

 private:
  static std::string followUpLabel(int which) { return which == 1 ? "a" : "b"; }

  void problem(const SourceLine& line, std::size_t at, std::string message) {
    problems_.push_back({line.number, line.column + static_cast<int>(at), std::move(message)});
  }

  void record(const std::string& label, const Passage& passage, int filled, int line, int column) {
    const LaidOut laid = layOut(passage, filled, frameRows(), &problems_);
    // Counts at least the rows that label and text fill at 80 columns, rounded up: 4 + 400
    // characters give 483 / 80 = 6 rows.
    const int rows = std::max(laid.rows, static_cast<int>((label.size() + laid.text.size() + 79) / 80));
    if (rows > frameRows().maxRows) {
      // The message names "01- " as 01 and "01a " as 01a.
      const std::string name = label.substr(0, label[2] == '-' ? 2 : 3);
      const int over = std::max(laid.wordsOver, 1);
      problems_.push_back(
          {line, column,
           over == 1 ? messageText(_("frame %s takes %d rows of the screen, and only %d fit (%d word is left out): "
                                     "shorten it or make two frames of it"),
                                   name.c_str(), rows, frameRows().maxRows, over)
                     : messageText(_("frame %s takes %d rows of the screen, and only %d fit (%d words are left "
                                     "out): shorten it or make two frames of it"),
                                   name.c_str(), rows, frameRows().maxRows, over)});
    }
    // This is the blank the learner answers in this record, the first not written out; frame keeps
    // `filled` within the passage's blanks.
    const Blank& blank = passage.blanks[static_cast<std::size_t>(filled)];
    // An answer given on its own is taken as it stands; otherwise the word in the passage is
    // folded to its typed form.
    const std::string answer = blank.answer ? std::string(*blank.answer) : typedForm(blank.word);
    // Becomes false when the answer has a fault, which holds back the comparison with the
    // alternate below.
    bool sound = true;
    if (blank.word.find_first_not_of(' ') != std::string::npos) {
      const std::string fault = replyFault(answer);
      if (!fault.empty()) {
        problems_.push_back({blank.line, blank.column, fault});
        sound = false;
      }
    }
    // A single space stands for no alternate; courseBrowserData turns it back into an empty
    // string.
    std::string alternate = " ";
    if (blank.alternate) {
      alternate.assign(*blank.alternate);
      if (alternate.empty()) {
        problems_.push_back({blank.line, blank.column,
                             _("nothing after the slash: write the alternate, [answer/alternate], or remove the "
                               "slash")});
      } else if (const std::string fault = replyFault(alternate); !fault.empty()) {
        problems_.push_back({blank.line, blank.column, fault});
      } else if (sound && upperAscii(alternate) == upperAscii(answer)) {
        problems_.push_back({blank.line, blank.column,
                             messageText(_("the alternate \"%s\" is the answer itself; an alternate is another "
                                           "word that is also right"),
                                         cp860ToUtf8(alternate).c_str())});
      }
    }
    appendItem(storedForm_, label, ',');
    appendItem(storedForm_, laid.text, ',');
    appendItem(storedForm_, answer, ',');
    appendItem(storedForm_, alternate, '\n');
  }

  std::vector<CourseProblem>& problems_;
  std::vector<CourseField> fields_;
  std::string storedForm_;
  std::string closingText_;
  int frames_ = 0;
  bool framesStarted_ = false;
  bool closingSeen_ = false;
};

// Fields, not a frame: a block whose first line is a field; also, before
// the first frame, one without a blank that holds a field under a first
// line misnamed ("Professor" mistyped), which could never be a frame.
bool isFieldParagraph(const std::vector<SourceLine>& paragraph, bool framesStarted) {
  if (fieldNamed(paragraph.front(), nullptr)) return true;
  if (framesStarted) return false;
  bool field = false;
  for (const SourceLine& line : paragraph) {
    if (line.bytes.find('[') != std::string::npos) return false;
    // Goes on after finding a field, since a bracket in a later line still makes the paragraph a
    // frame.
    field = field || fieldNamed(line, nullptr);
  }
  return field;
}

bool isSignature(const TextLine& line) {
  std::string folded;
  for (char32_t c : line.chars) {
    // Past this test every character fits in seven bits, so the cast loses nothing.
    if (c > 0x7F) return false;
    folded += static_cast<char>(c);
  }
  const std::size_t first = folded.find_first_not_of(" \t");
  const std::size_t last = folded.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  std::string key;
  for (char c : folded.substr(first, last - first + 1)) {
    // Tabs count as spaces, runs shrink to one and capitals are lowered, so "CURSO \t Quindora"
    // matches too.
    if (c == '\t') c = ' ';
    if (c == ' ' && !key.empty() && key.back() == ' ') continue;
    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
  return key == kSignature;
}

}  // namespace

CourseReading readCourseFile(std::string_view bytes) {
  CourseReading reading;
  std::vector<CourseProblem>& problems = reading.problems;
  const TextLines text = splitTextLines(bytes, problems);
  if (text.refused) return reading;

  std::size_t start = 0;
  if (!text.lines.empty() && isSignature(text.lines.front())) {
    start = 1;
  } else {
    problems.push_back({1, 1, _("a course file begins with the line \"Curso Quindora\": write it first")});
  }

  CourseBuilder builder(problems);
  std::vector<SourceLine> paragraph;
  bool toldAfterClosing = false;
  // The order of the tests matters: anything after the closing message is refused first, and
  // "Mensagem final:" is tried before the fields and frames, as it would otherwise be read as one
  // of them.
  auto endParagraph = [&] {
    if (paragraph.empty()) return;
    const SourceLine& first = paragraph.front();
    if (builder.closingSeen()) {
      if (!toldAfterClosing) {
        problems.push_back({first.number, first.column,
                            _("text after the closing message: \"Mensagem final:\" and its text come last")});
        toldAfterClosing = true;
      }
    } else if (std::size_t rest = 0; nameBeforeColon(first, &rest) == "mensagem final") {
      std::vector<SourceLine> lines;
      if (rest < first.bytes.size()) lines.push_back(restOf(first, rest));
      // Starts at 1, so `first`, still needed below, is not moved from.
      for (std::size_t i = 1; i < paragraph.size(); ++i) lines.push_back(std::move(paragraph[i]));
      builder.closing(lines, first.number, first.column);
    } else if (isFieldParagraph(paragraph, builder.framesStarted())) {
      // Each line is judged by itself, so one bad line does not hide the fields after it.
      for (const SourceLine& line : paragraph) {
        std::size_t valueAt = 0;
        std::string_view spelling;
        if (const std::optional<int> id = fieldNamed(line, &valueAt, &spelling)) {
          builder.field(line, *id, spelling, valueAt);
        } else if (const std::string name = nameOfFieldForm(line); !name.empty()) {
          problems.push_back({line.number, line.column,
                              messageText(_("\"%s\" is not a field name; the fields are: %s. If this line begins "
                                            "a frame, leave an empty line before it."),
                                          name.c_str(), fieldNames().c_str())});
        } else {
          problems.push_back({line.number, line.column,
                              _("this line is not a field (\"Name: text\"): the fields end at an empty line, "
                                "and an empty line comes before each frame")});
        }
      }
    } else {
      builder.frame(paragraph);
    }
    paragraph.clear();
  };
  int lastLine = 0;
  for (std::size_t i = start; i < text.lines.size(); ++i) {
    const ContentLine line = contentLine(text.lines[i], problems);
    lastLine = text.lines[i].number;
    // A comment does not end the paragraph: the lines before and after it stay together.
    if (line.kind == ContentLine::Kind::Comment) continue;
    if (line.kind == ContentLine::Kind::Empty) {
      endParagraph();
    } else {
      paragraph.push_back(line.source);
    }
  }
  // The last paragraph may have no empty line after it, so it is closed here, before finish.
  endParagraph();
  builder.finish(reading, lastLine);
  return reading;
}

std::string problemLine(std::string_view name, const CourseProblem& problem) {
  return std::string(name) + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
         problem.message;
}

}  // namespace quindora
