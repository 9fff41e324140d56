// SDL events as the keyboard makes them, and the input events they become,
// for the backend's tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "console/key.h"

namespace quindora::test {

inline SDL_Event keyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

inline SDL_Event textInput(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

inline InputEvent ch(std::uint8_t c) { return InputEvent::of(keys::character(c)); }
inline InputEvent ext(std::uint8_t scan) { return InputEvent::of(keys::extended(scan)); }

}  // namespace quindora::test
