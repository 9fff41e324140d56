// Test fixtures are written in UTF-8 and turned into the code page 860
// bytes that the program holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/codepage/codepage860.h"

namespace quindora::test {

inline std::string cp860(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = decodeUtf8(utf8, pos);
    if (c == U'\n' || c == U'\r' || c == U'\t') {
      out += static_cast<char>(*c);
      continue;
    }
    const std::optional<std::uint8_t> byte = c ? unicodeToCp860(*c) : std::nullopt;
    if (!byte) throw std::invalid_argument("fixture text not in code page 860");
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace quindora::test
