#include "console/glyphs/sources/glyph_sources.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>

#include "console/codepage/codepage860.h"
#include "console/glyphs/glyph_cell.h"

namespace quindora::glyphgen {
namespace {

constexpr int kMaxCellHeight = 32;

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string hexByte(int b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

std::string utf8(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

// "0xBA ║ U+2551": how messages name a byte.
std::string describeByte(int b) {
  const char32_t c = cp860ToUnicode(static_cast<std::uint8_t>(b));
  return hexByte(b) + " " + utf8(c) + " " + codePoint(c);
}

bool isBlank(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

bool hasVisibleGlyph(int b) { return b != 0x00 && b != 0x20 && b != 0xFF; }

std::uint32_t u32At(std::span<const std::uint8_t> data, std::size_t pos) {
  return static_cast<std::uint32_t>(data[pos]) | static_cast<std::uint32_t>(data[pos + 1]) << 8 |
         static_cast<std::uint32_t>(data[pos + 2]) << 16 |
         static_cast<std::uint32_t>(data[pos + 3]) << 24;
}

// Cuts `count` glyphs of `height` one-byte rows out of `data` at `offset`.
std::vector<Glyph> cutGlyphs(std::span<const std::uint8_t> data, std::size_t offset,
                             std::size_t count, std::size_t height, const std::string& name) {
  if (offset > data.size() || (data.size() - offset) / height < count) {
    throw GlyphError(name + ": font ends inside its glyphs");
  }
  std::vector<Glyph> glyphs;
  glyphs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* first = data.data() + offset + i * height;
    glyphs.emplace_back(first, first + height);
  }
  return glyphs;
}

void addMapping(GlyphSource& font, char32_t c, const Glyph& glyph) {
  // A character listed for two glyphs keeps the first.
  font.glyphs.emplace(c, glyph);
}

GlyphSource parsePsf1(std::span<const std::uint8_t> data, std::string name) {
  if (data.size() < 4) throw GlyphError(name + ": PSF1 header cut short");
  const std::uint8_t mode = data[2];
  const std::size_t height = data[3];
  if (height == 0 || height > kMaxCellHeight) {
    throw GlyphError(name + ": PSF1 glyph height " + std::to_string(height) + " is not usable");
  }
  if ((mode & 0x06) == 0) throw GlyphError(name + ": font has no Unicode table");
  const std::size_t count = (mode & 0x01) ? 512 : 256;
  const std::vector<Glyph> glyphs = cutGlyphs(data, 4, count, height, name);

  GlyphSource font{std::move(name), static_cast<int>(height), {}};
  std::size_t pos = 4 + count * height;
  for (std::size_t i = 0; i < count; ++i) {
    bool inSequence = false;
    for (;;) {
      if (pos + 2 > data.size()) throw GlyphError(font.name + ": Unicode table cut short");
      const char32_t value = data[pos] | data[pos + 1] << 8;
      pos += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        inSequence = true;
      } else if (!inSequence) {
        addMapping(font, value, glyphs[i]);
      }
    }
  }
  return font;
}

GlyphSource parsePsf2(std::span<const std::uint8_t> data, std::string name) {
  if (data.size() < 32) throw GlyphError(name + ": PSF2 header cut short");
  const std::uint32_t headerSize = u32At(data, 8);
  const std::uint32_t flags = u32At(data, 12);
  const std::uint32_t count = u32At(data, 16);
  const std::uint32_t bytesPerGlyph = u32At(data, 20);
  const std::uint32_t height = u32At(data, 24);
  const std::uint32_t width = u32At(data, 28);
  if (width != kCellWidth) {
    throw GlyphError(name + ": glyphs are " + std::to_string(width) + " pixels wide, cells are " +
                     std::to_string(kCellWidth));
  }
  if (height == 0 || height > kMaxCellHeight || bytesPerGlyph != height) {
    throw GlyphError(name + ": PSF2 glyph size " + std::to_string(bytesPerGlyph) +
                     " bytes for height " + std::to_string(height) + " is not usable");
  }
  if (headerSize < 32) throw GlyphError(name + ": PSF2 header size is too small");
  if ((flags & 0x01) == 0) throw GlyphError(name + ": font has no Unicode table");
  const std::vector<Glyph> glyphs = cutGlyphs(data, headerSize, count, height, name);

  GlyphSource font{std::move(name), static_cast<int>(height), {}};
  const std::string_view table(reinterpret_cast<const char*>(data.data()), data.size());
  std::size_t pos = headerSize + std::size_t{count} * height;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = table.find('\xFF', pos);
    if (end == std::string_view::npos) throw GlyphError(font.name + ": Unicode table cut short");
    // The characters before the first 0xFE; sequences follow it.
    const std::string_view entry = table.substr(pos, end - pos);
    const std::string_view singles = entry.substr(0, entry.find('\xFE'));
    for (std::size_t at = 0; at < singles.size();) {
      const std::optional<char32_t> c = decodeUtf8(singles, at);
      if (!c) throw GlyphError(font.name + ": bad UTF-8 in Unicode table");
      addMapping(font, *c, glyphs[i]);
    }
    pos = end + 1;
  }
  return font;
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = s.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(s.find_first_of(" \t", start), s.size());
    out.push_back(s.substr(start, end - start));
    pos = end;
  }
  return out;
}

std::optional<int> parseNumber(std::string_view s, int base) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (error != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

struct GlyphHeader {
  int width = 0;
  int height = 0;
  char32_t character = 0;
};

// "8x16 U+25BA ►": the cell size, then the code point, the character or both.
GlyphHeader parseHeader(std::string_view line, const std::string& where) {
  const std::vector<std::string_view> parts = words(line);
  GlyphHeader header;
  const std::size_t x = parts[0].find('x');
  const std::optional<int> width =
      x == std::string_view::npos ? std::nullopt : parseNumber(parts[0].substr(0, x), 10);
  const std::optional<int> height =
      x == std::string_view::npos ? std::nullopt : parseNumber(parts[0].substr(x + 1), 10);
  if (!width || !height) {
    throw GlyphError(where + ": expected a glyph header like \"8x16 U+25BA\", got \"" +
                     std::string(line) + "\"");
  }
  if (*width != kCellWidth) {
    throw GlyphError(where + ": cells are " + std::to_string(kCellWidth) + " pixels wide");
  }
  if (*height < 1 || *height > kMaxCellHeight) {
    throw GlyphError(where + ": cell height " + std::to_string(*height) + " is not usable");
  }
  header.width = *width;
  header.height = *height;

  std::optional<char32_t> byCode;
  std::optional<char32_t> byCharacter;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.size() > 2 && (part.substr(0, 2) == "U+" || part.substr(0, 2) == "u+")) {
      const std::optional<int> value = parseNumber(part.substr(2), 16);
      if (!value || byCode || *value > 0x10FFFF) {
        throw GlyphError(where + ": bad code point \"" + std::string(part) + "\"");
      }
      byCode = static_cast<char32_t>(*value);
      continue;
    }
    std::size_t at = 0;
    const std::optional<char32_t> c = decodeUtf8(part, at);
    if (!c || at != part.size() || byCharacter) {
      throw GlyphError(where + ": expected one character or U+ code point, got \"" +
                       std::string(part) + "\"");
    }
    byCharacter = c;
  }
  if (!byCode && !byCharacter) throw GlyphError(where + ": glyph header names no character");
  if (byCode && byCharacter && *byCode != *byCharacter) {
    throw GlyphError(where + ": " + codePoint(*byCode) + " is not " + utf8(*byCharacter) + " (" +
                     codePoint(*byCharacter) + ")");
  }
  header.character = byCode ? *byCode : *byCharacter;
  return header;
}

std::uint8_t parseRow(std::string_view line, int width, const std::string& where) {
  if (static_cast<int>(line.size()) != width ||
      line.find_first_not_of("#.") != std::string_view::npos) {
    throw GlyphError(where + ": expected a pixel row of " + std::to_string(width) +
                     " '#' or '.', got \"" + std::string(line) + "\"");
  }
  std::uint8_t row = 0;
  for (int i = 0; i < width; ++i) {
    if (line[i] == '#') row |= static_cast<std::uint8_t>(0x80 >> i);
  }
  return row;
}

}  // namespace

GlyphSource parsePsf(std::span<const std::uint8_t> data, std::string name) {
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) {
    return parsePsf1(data, std::move(name));
  }
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
      data[3] == 0x86) {
    return parsePsf2(data, std::move(name));
  }
  throw GlyphError(name + ": not a PSF font");
}

GlyphSource readPsfFile(const std::string& path) {
  // gzread passes files that are not compressed through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw GlyphError(path + ": cannot open");
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[16384];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) {
    data.insert(data.end(), buffer, buffer + got);
  }
  std::string failure;
  if (got < 0) {
    int code = 0;
    failure = gzerror(file, &code);
  }
  gzclose(file);
  if (got < 0) throw GlyphError(path + ": cannot read: " + failure);
  const std::size_t slash = path.find_last_of('/');
  return parsePsf(data, slash == std::string::npos ? path : path.substr(slash + 1));
}

std::map<int, GlyphSource> parseGlyphFile(std::string_view text, const std::string& name) {
  std::map<int, GlyphSource> sources;
  std::map<std::pair<int, char32_t>, int> firstLine;  // (height, character) -> header line

  std::optional<GlyphHeader> open;  // the glyph whose rows are being read
  int openLine = 0;
  Glyph rows;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimRight(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNumber;
    const std::string where = name + ":" + std::to_string(lineNumber);

    if (open) {
      rows.push_back(parseRow(line, open->width, where));
      if (static_cast<int>(rows.size()) == open->height) {
        GlyphSource& source = sources[open->height];
        source.name = name;
        source.height = open->height;
        source.glyphs.emplace(open->character, std::move(rows));
        rows.clear();
        open.reset();
      }
      continue;
    }
    const std::string_view content = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (content.empty() || content.front() == ';') continue;

    const GlyphHeader header = parseHeader(content, where);
    const auto [seen, isNew] = firstLine.emplace(std::pair{header.height, header.character}, lineNumber);
    if (!isNew) {
      throw GlyphError(where + ": second " + std::to_string(header.width) + "x" +
                       std::to_string(header.height) + " glyph for " + codePoint(header.character) +
                       " (the first is on line " + std::to_string(seen->second) + ")");
    }
    open = header;
    openLine = lineNumber;
  }
  if (open) {
    throw GlyphError(name + ":" + std::to_string(openLine) + ": glyph has " +
                     std::to_string(rows.size()) + " of its " + std::to_string(open->height) +
                     " rows when the file ends");
  }
  return sources;
}

void requireCodePageCharacters(const GlyphSource& drawn) {
  for (const auto& [c, glyph] : drawn.glyphs) {
    const std::optional<std::uint8_t> b = unicodeToCp860(c);
    if (!b || !hasVisibleGlyph(*b)) {
      throw GlyphError(drawn.name + ": " + codePoint(c) + " " + utf8(c) +
                       " is not a visible character of code page 860");
    }
  }
}

GlyphTable buildGlyphTable(int height, const std::vector<GlyphSource>& sources) {
  for (const GlyphSource& source : sources) {
    if (source.height != height) {
      throw GlyphError(source.name + " has 8x" + std::to_string(source.height) +
                       " cells, not 8x" + std::to_string(height));
    }
  }
  GlyphTable table;
  table.height = height;
  table.glyphs.fill(Glyph(height, 0));

  std::vector<int> pending;
  for (int b = 0; b < 256; ++b) {
    if (hasVisibleGlyph(b)) pending.push_back(b);
  }
  std::map<int, std::vector<std::string>> whyNot;  // byte -> one note per source

  for (const GlyphSource& source : sources) {
    std::map<Glyph, std::vector<int>> takers;  // bitmap -> pending bytes it would serve
    for (int b : pending) {
      const auto found = source.glyphs.find(cp860ToUnicode(static_cast<std::uint8_t>(b)));
      if (found == source.glyphs.end()) {
        whyNot[b].push_back(source.name + ": none");
      } else if (isBlank(found->second)) {
        whyNot[b].push_back(source.name + ": blank");
      } else {
        takers[found->second].push_back(b);
      }
    }
    std::set<int> placed;
    for (const auto& [glyph, bytes] : takers) {
      if (bytes.size() == 1) {
        table.glyphs[bytes[0]] = glyph;
        table.origin[bytes[0]] = source.name;
        placed.insert(bytes[0]);
        continue;
      }
      for (int b : bytes) {
        std::string note = source.name + ": same bitmap as";
        for (int other : bytes) {
          if (other != b) note += " " + describeByte(other);
        }
        whyNot[b].push_back(note);
      }
    }
    std::erase_if(pending, [&](int b) { return placed.count(b) != 0; });
  }

  if (!pending.empty()) {
    std::ostringstream message;
    message << "no 8x" << height << " glyph for " << pending.size()
            << " byte(s) of code page 860; draw them in the glyph file:";
    for (int b : pending) {
      message << "\n  " << describeByte(b) << " -";
      const std::vector<std::string>& notes = whyNot[b];
      for (std::size_t i = 0; i < notes.size(); ++i) message << (i == 0 ? " " : "; ") << notes[i];
    }
    throw GlyphError(message.str());
  }
  return table;
}

namespace {

void writeTable(std::ostringstream& out, const GlyphTable& table, const std::string& name) {
  out << "const std::uint8_t " << name << "[256][" << table.height << "] = {\n";
  for (int b = 0; b < 256; ++b) {
    out << "    {";
    for (int row = 0; row < table.height; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", table.glyphs[b][row]);
      out << (row == 0 ? "" : ", ") << hex;
    }
    // The character never ends the line: a trailing '\' would splice lines.
    const char32_t c = cp860ToUnicode(static_cast<std::uint8_t>(b));
    out << "},  // " << hexByte(b) << " " << codePoint(c);
    if (!table.origin[b].empty()) out << " " << utf8(c) << " from " << table.origin[b];
    out << "\n";
  }
  out << "};\n";
}

}  // namespace

std::string glyphTablesSource(const GlyphTable& cells8x8, const GlyphTable& cells8x16) {
  if (cells8x8.height != 8 || cells8x16.height != 16) {
    throw GlyphError("glyph tables must be 8x8 and 8x16");
  }
  std::ostringstream out;
  out << "// Generated by make_glyph_tables from the console fonts and the glyph file.\n"
         "// Do not edit: change console/glyphs/missing_glyphs.txt or the font list.\n"
         "#include \"console/glyphs/glyph_tables.h\"\n\n"
         "namespace quindora {\n"
         "namespace {\n\n";
  writeTable(out, cells8x8, "kGlyphs8x8");
  out << "\n";
  writeTable(out, cells8x16, "kGlyphs8x16");
  out << "\n}  // namespace\n\n"
         "const std::uint8_t* glyph8x8(std::uint8_t byte) { return kGlyphs8x8[byte]; }\n"
         "const std::uint8_t* glyph8x16(std::uint8_t byte) { return kGlyphs8x16[byte]; }\n\n"
         "}  // namespace quindora\n";
  return out.str();
}

}  // namespace quindora::glyphgen
