// Build tool: writes the C++ source of the code page 860 glyph tables from
// the console fonts and the hand-drawn glyph file.
//
//   make_glyph_tables --output glyph_tables.cpp --glyphs missing_glyphs.txt
//                     --font Uni2-VGA8.psf.gz --font Uni2-VGA16.psf.gz ...
//
// Each font serves the cell size of its height, in the order given; drawn
// glyphs come before all fonts, so the glyph file also mends font glyphs.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "console/glyphs/sources/glyph_sources.h"

namespace {

using quindora::glyphgen::GlyphError;
using quindora::glyphgen::GlyphSource;

struct Options {
  std::string output;
  std::string glyphFile;
  std::vector<std::string> fonts;
};

constexpr const char* kUsage =
    "usage: make_glyph_tables --output FILE.cpp --glyphs GLYPHS.txt --font FONT.psf[.gz]...";

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (flag == "--output") {
      options.output = value;
    } else if (flag == "--glyphs") {
      options.glyphFile = value;
    } else if (flag == "--font") {
      options.fonts.push_back(value);
    } else {
      return false;
    }
  }
  return !options.output.empty() && !options.glyphFile.empty();
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GlyphError(path + ": cannot open");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written beside the target and renamed, so a failed run leaves no table
// that the build would take as up to date.
void writeAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw GlyphError(temporary + ": cannot write");
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) throw GlyphError(path + ": cannot write: " + error.message());
}

void run(const Options& options) {
  namespace gg = quindora::glyphgen;
  std::filesystem::remove(options.output);

  const std::string glyphName = std::filesystem::path(options.glyphFile).filename().string();
  std::map<int, GlyphSource> drawn = gg::parseGlyphFile(readText(options.glyphFile), glyphName);
  // The glyph file comes first for both sizes, even without glyphs of one,
  // so that messages about missing glyphs name it.
  std::map<int, std::vector<GlyphSource>> sources;
  for (int height : {8, 16}) sources[height].push_back(GlyphSource{glyphName, height, {}});
  for (auto& [height, source] : drawn) {
    if (!sources.count(height)) {
      throw GlyphError(glyphName + ": has 8x" + std::to_string(height) +
                       " glyphs; only 8x8 and 8x16 cells are shown");
    }
    gg::requireCodePageCharacters(source);
    sources[height].front() = std::move(source);
  }
  for (const std::string& path : options.fonts) {
    GlyphSource font = gg::readPsfFile(path);
    if (!sources.count(font.height)) {
      throw GlyphError(path + ": has 8x" + std::to_string(font.height) +
                       " cells; only 8x8 and 8x16 fonts are used");
    }
    sources[font.height].push_back(std::move(font));
  }

  const gg::GlyphTable cells8x8 = gg::buildGlyphTable(8, sources[8]);
  const gg::GlyphTable cells8x16 = gg::buildGlyphTable(16, sources[16]);
  writeAtomically(options.output, gg::glyphTablesSource(cells8x8, cells8x16));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  try {
    run(options);
  } catch (const std::exception& e) {
    std::cerr << "make_glyph_tables: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
