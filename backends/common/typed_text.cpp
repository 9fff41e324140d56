/*
 * Walks the text with pos, adding one key event per decoding step.
 */
#include "backends/common/typed_text.h"

#include <optional>

#include "console/codepage/codepage860.h"

namespace quindora {

std::vector<InputEvent> typedText(std::string_view utf8) {
  std::vector<InputEvent> input;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = decodeUtf8(utf8, pos);
    // Bytes that fail to decode become the refused key too.
    input.push_back(InputEvent::of(keys::typed(c ? unicodeToCp860(*c) : std::nullopt)));
  }
  return input;
}

}  // namespace quindora
