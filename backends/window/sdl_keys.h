// From SDL keyboard events to the PC's keys.
#pragma once

#include <SDL.h>

#include "backends/common/key_translation.h"

namespace quindora {

// What one SDL_KEYDOWN or SDL_TEXTINPUT event gives; other events give nothing.
// Printable characters come only from SDL_TEXTINPUT, so that dead keys and
// compose work and no key arrives twice; SDL_KEYDOWN gives the keys without
// text (Enter, Backspace, Tab, Esc, the editing and function keys) and the
// Ctrl combinations.
KeyTranslation translateKeyEvent(const SDL_Event& event);

}  // namespace quindora
