// What one of a device's key events gives, as the window's and the
// browser's key translators both return it.
#pragma once

#include <vector>

#include "console/key.h"

namespace quindora {

struct KeyTranslation {
  // The PC's keys, in order.
  std::vector<InputEvent> input;
  // F11 or Alt+Enter: the device's own key (full screen and back), not the
  // program's.
  bool toggleFullscreen = false;
};

}  // namespace quindora
