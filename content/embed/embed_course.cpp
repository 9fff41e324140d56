// Build tool: turns the course files, written in UTF-8 so that they can be
// edited, into a C++ source holding their code page 860 bytes.
//
// Usage: embed_course SOURCE_ROOT FRAMES CREDITS OUTPUT
// FRAMES and CREDITS are paths relative to SOURCE_ROOT and name the files
// in error messages ("content/frames.txt:12: ...").

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/codepage/codepage860.h"

namespace {

constexpr std::size_t kCreditCount = 13;

struct InputFile {
  std::string name;  // as shown in messages
  std::string bytes;
};

std::optional<InputFile> readFile(const std::string& root, const std::string& name) {
  std::ifstream in(root + "/" + name, std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot be read\n";
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  return InputFile{name, contents.str()};
}

std::string hexCode(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// One line of the file converted to code page 860, without its line end.
struct Line {
  int number = 0;
  std::string bytes;
};

// Splits at LF (CR LF counts as one line end) and converts every character.
// Reports the first fault as "NAME:LINE: ..." and returns nullopt.
std::optional<std::vector<Line>> convertLines(const InputFile& file) {
  std::vector<Line> lines;
  std::string_view in = file.bytes;
  std::size_t pos = 0;
  int number = 1;
  while (pos < in.size()) {
    Line line{number, {}};
    int column = 1;
    while (pos < in.size() && in[pos] != '\n') {
      if (in[pos] == '\r' && pos + 1 < in.size() && in[pos + 1] == '\n') {
        ++pos;
        break;
      }
      const std::optional<char32_t> c = quindora::decodeUtf8(in, pos);
      if (!c) {
        std::cerr << file.name << ':' << number << ": malformed UTF-8 at character "
                  << column << '\n';
        return std::nullopt;
      }
      const std::optional<std::uint8_t> byte = quindora::unicodeToCp860(*c);
      if (!byte) {
        std::string shown;
        if (*c >= 0x20) quindora::appendUtf8(shown, *c);
        std::cerr << file.name << ':' << number << ": character " << column << ", "
                  << hexCode(*c) << (shown.empty() ? "" : " '" + shown + "'")
                  << ", is not in code page 860\n";
        return std::nullopt;
      }
      line.bytes += static_cast<char>(*byte);
      ++column;
    }
    if (pos < in.size()) ++pos;  // the LF
    lines.push_back(std::move(line));
    ++number;
  }
  return lines;
}

// The 13 credit texts: each line one item between double quotes.
std::optional<std::vector<std::string>> creditTexts(const InputFile& file,
                                                    const std::vector<Line>& lines) {
  std::vector<std::string> texts;
  for (const Line& line : lines) {
    const std::string& b = line.bytes;
    if (b.size() < 2 || b.front() != '"' || b.back() != '"' ||
        b.find('"', 1) != b.size() - 1) {
      std::cerr << file.name << ':' << line.number
                << ": a credit line must be one text between double quotes, nothing"
                   " before or after\n";
      return std::nullopt;
    }
    if (texts.size() == kCreditCount) {
      std::cerr << file.name << ':' << line.number << ": more than " << kCreditCount
                << " credit lines\n";
      return std::nullopt;
    }
    texts.push_back(b.substr(1, b.size() - 2));
  }
  if (texts.size() != kCreditCount) {
    std::cerr << file.name << ':' << lines.size() + 1 << ": the file ends after "
              << texts.size() << " credit lines, " << kCreditCount << " are needed\n";
    return std::nullopt;
  }
  return texts;
}

// A C++ string literal for code page 860 bytes; octal escapes have a fixed
// length, so they never swallow the character that follows.
std::string literal(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\\' || b == '?') {
      out += '\\';
      out += ch;
    } else if (b >= 0x20 && b < 0x7F) {
      out += ch;
    } else if (b == '\n') {
      out += "\\n";
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", b);
      out += buffer;
    }
  }
  return out + '"';
}

std::string generatedSource(const InputFile& frames, const std::vector<Line>& frameLines,
                            const bool framesEndWithLineEnd, const InputFile& credits,
                            const std::vector<std::string>& creditLines) {
  std::string out;
  out += "// Generated from " + frames.name + " and " + credits.name +
         " by embed_course. Do not edit.\n";
  out += "#include \"content/embedded_course.h\"\n\n";
  out += "namespace quindora::embedded {\nnamespace {\n\n";
  out += "constexpr char kFrameTable[] =\n";
  if (frameLines.empty()) out += "    \"\"";
  for (std::size_t i = 0; i < frameLines.size(); ++i) {
    std::string bytes = frameLines[i].bytes;
    if (i + 1 < frameLines.size() || framesEndWithLineEnd) bytes += '\n';
    out += "    " + literal(bytes) + (i + 1 < frameLines.size() ? "\n" : "");
  }
  out += ";\n\n";
  out += "constexpr std::string_view kCredits[] = {\n";
  for (const std::string& text : creditLines) {
    out += "    std::string_view(" + literal(text) + ", " + std::to_string(text.size()) +
           "),\n";
  }
  out += "};\n\n}  // namespace\n\n";
  out += "std::string_view frameTable() { return {kFrameTable, sizeof kFrameTable - 1}; }\n\n";
  out += "std::string_view credit(std::size_t index) {\n";
  out += "  return index < std::size(kCredits) ? kCredits[index] : std::string_view();\n";
  out += "}\n\n}  // namespace quindora::embedded\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_course SOURCE_ROOT FRAMES CREDITS OUTPUT\n";
    return 2;
  }
  const std::string root = argv[1];
  const std::string outputPath = argv[4];
  std::remove(outputPath.c_str());  // never leave a stale source behind a failure

  const std::optional<InputFile> frames = readFile(root, argv[2]);
  const std::optional<InputFile> credits = readFile(root, argv[3]);
  if (!frames || !credits) return 1;

  const auto frameLines = convertLines(*frames);
  const auto creditFileLines = convertLines(*credits);
  if (!frameLines || !creditFileLines) return 1;
  const auto creditLines = creditTexts(*credits, *creditFileLines);
  if (!creditLines) return 1;

  const bool framesEndWithLineEnd = !frames->bytes.empty() && frames->bytes.back() == '\n';
  std::ofstream out(outputPath, std::ios::binary);
  out << generatedSource(*frames, *frameLines, framesEndWithLineEnd, *credits, *creditLines);
  out.close();
  if (!out) {
    std::cerr << outputPath << ": cannot be written\n";
    std::remove(outputPath.c_str());
    return 1;
  }
  return 0;
}
