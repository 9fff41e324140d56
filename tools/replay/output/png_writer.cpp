/*
 * Turns a ScreenModel into a palette PNG built wholly in memory, then writes it to disk in one go.
 * Pixel rows are deflated by zlib, and each part of the file is framed by putChunk, which relies
 * on putBigEndian for its numbers. The file is opened only after compression succeeds, so a
 * compression failure leaves an existing file untouched.
 */
#include "tools/replay/output/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "console/palette.h"

namespace quindora {
namespace {

// Most significant byte first, as PNG requires: 640 becomes 00 00 02 80.
void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined body.
void putChunk(std::string& out, const char type[4], const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  putBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

bool writeScreenPng(const ScreenModel& screen, const std::string& path, std::string& error) {
  const int width = screen.width();
  const int height = screen.height();

  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header += '\x08';  // bit depth
  header += '\x03';  // palette colours
  // Compression, filter and interlace methods, all zero; they bring the header to its required 13
  // bytes.
  header += std::string(3, '\0');

  std::string palette;
  for (int k = 0; k < 16; ++k) {
    const Rgb c = paletteColour(k);
    palette += static_cast<char>(c.r);
    palette += static_cast<char>(c.g);
    palette += static_cast<char>(c.b);
  }

  std::vector<Bytef> raw;
  // Each row takes one extra byte for its filter type: 640x480 needs 641 x 480 = 307,680 bytes.
  raw.reserve(static_cast<std::size_t>(height) * (width + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    const std::uint8_t* row = screen.pixelRow(y);
    raw.insert(raw.end(), row, row + width);
  }
  // Worst-case size going in; compress2 replaces it with the size really used, and the resize
  // drops the unused tail.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    error = "cannot compress the image";
    return false;
  }
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  putChunk(png, "IHDR", header);
  putChunk(png, "PLTE", palette);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", "");

  std::ofstream file(path, std::ios::binary);
  // The flush makes a late write error, such as a full disk, show up here rather than be lost in
  // the destructor.
  if (!file || !file.write(png.data(), static_cast<std::streamsize>(png.size())) || !file.flush()) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace quindora
