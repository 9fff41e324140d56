// The standard 16-colour palette.
#pragma once

#include <array>
#include <cstdint>

namespace quindora {

struct Rgb {
  std::uint8_t r, g, b;
};

// Bits 0-2 of k are blue, green, red: 170 when set, 0 when clear, or 255
// and 85 for the bright colours 8-15; colour 6 is brown (green 85).
constexpr Rgb paletteColour(int k) {
  const bool bright = k >= 8;
  const std::uint8_t on = bright ? 255 : 170;
  const std::uint8_t off = bright ? 85 : 0;
  Rgb c{(k & 4) ? on : off, (k & 2) ? on : off, (k & 1) ? on : off};
  if (k == 6) c.g = 85;
  return c;
}

}  // namespace quindora
