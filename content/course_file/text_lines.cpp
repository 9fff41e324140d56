#include "content/course_file/text_lines.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "console/codepage/codepage860.h"
#include "po/messages.h"

namespace quindora {
namespace {

// Windows-1252's characters for bytes 0x80 to 0x9F; 0 where it has none.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char32_t> windows1252(std::uint8_t b) {
  if (b < 0x80 || b >= 0xA0) return b;
  const char32_t c = kWindows1252High[b - 0x80];
  if (c == 0) return std::nullopt;
  return c;
}

// The line (from 1) that byte `at` lies on.
int lineOf(std::string_view bytes, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at && i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

// Splits `bytes` into the lines of `text`, their characters in its buffer,
// as UTF-8 or as Windows-1252; for UTF-8, the first byte that is not
// (the lines then stop short), else npos.
std::size_t decodeLines(std::string_view bytes, bool utf8, TextLines& text) {
  char32_t* const chars = text.chars.get();
  std::size_t count = 0;
  std::size_t lineStart = 0;
  auto endLine = [&] {
    text.lines.push_back({static_cast<int>(text.lines.size()) + 1,
                          std::u32string_view(chars + lineStart, count - lineStart)});
    lineStart = count;
  };
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] == '\n' || bytes[pos] == '\r') {
      pos += bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
      endLine();
      continue;
    }
    if (utf8) {
      const std::size_t at = pos;
      const std::optional<char32_t> c = decodeUtf8(bytes, pos);
      if (!c) return at;
      chars[count++] = *c;
    } else {
      chars[count++] = windows1252(static_cast<std::uint8_t>(bytes[pos++])).value_or(U'?');
    }
  }
  if (count > lineStart) endLine();
  return std::string_view::npos;
}

void addProblem(std::vector<CourseProblem>& problems, int line, std::string message, bool warning = false) {
  problems.push_back({line, 1, std::move(message), warning});
}

}  // namespace

TextLines splitTextLines(std::string_view bytes, std::vector<CourseProblem>& problems) {
  TextLines text;
  if (bytes.size() > kCourseFileLimit) {
    addProblem(problems, 1,
               messageText(_("the file is larger than %zu KB, and a course of 99 frames takes far less: "
                             "is it a course file?"),
                           kCourseFileLimit / 1024));
    text.refused = true;
    return text;
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    addProblem(problems, 1, _("the file is saved as UTF-16 (\"Unicode\"): save it again as UTF-8"));
    text.refused = true;
    return text;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    addProblem(problems, lineOf(bytes, nul), _("this line holds a NUL byte: the file is not a text file"));
    text.refused = true;
    return text;
  }

  // No line holds more characters than the file has bytes: the buffer is
  // never moved once the lines point into it.
  text.chars.reset(new char32_t[bytes.size()]);
  // Read as UTF-8; where that fails, again as Windows-1252 if it is that.
  const std::size_t broken = decodeLines(bytes, true, text);
  if (broken != std::string_view::npos) {
    text.lines.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!windows1252(static_cast<std::uint8_t>(bytes[i]))) {
        addProblem(problems, lineOf(bytes, i),
                   _("this line is neither UTF-8 nor Windows-1252 text: save the file as UTF-8"));
        text.refused = true;
        return text;
      }
    }
    addProblem(problems, lineOf(bytes, broken),
               _("warning: the file is not UTF-8 and is read as Windows-1252 (\"ANSI\"); to save it as "
                 "UTF-8, choose the encoding UTF-8 when saving (in Notepad: Save As, Encoding)"),
               true);
    decodeLines(bytes, false, text);
  }
  return text;
}

}  // namespace quindora
