// Code page 860 (Portuguese DOS) <-> Unicode, for glyph lookup, typed text,
// course content and screen dumps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quindora {

// The Unicode character that byte `b` shows (bytes 1-31 and 127 as their
// display symbols, 0 as U+0000).
char32_t cp860ToUnicode(std::uint8_t b);

// The byte for a Unicode character, if code page 860 has one.
std::optional<std::uint8_t> unicodeToCp860(char32_t c);

// Appends the UTF-8 encoding of `c`.
void appendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character from `in` at `pos`, advancing `pos`.
// Returns nullopt (and advances one byte) for a malformed sequence.
std::optional<char32_t> decodeUtf8(std::string_view in, std::size_t& pos);

// UTF-8 text as code page 860; a character the code page lacks becomes "?".
std::string utf8ToCp860(std::string_view utf8);

// A code page 860 string shown as UTF-8.
std::string cp860ToUtf8(std::string_view bytes);

}  // namespace quindora
