/*
 * Turns one SDL event into console input and keeps no state between calls. Text events and key
 * presses take separate paths: text goes through typedText, while a press is tested first against
 * the window's own shortcuts, then Pause, then Ctrl with a letter, and last against the named keys
 * and the keypad. The first test that matches settles the result, so their order decides what a
 * combination means. A press that matches nothing leaves the result empty.
 */
#include "backends/window/sdl_keys.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "backends/common/typed_text.h"

namespace quindora {

KeyTranslation translateKeyEvent(const SDL_Event& event) {
  KeyTranslation out;

  if (event.type == SDL_TEXTINPUT) {
    const char* raw = event.text.text;
    // The search for the terminator is bounded by the array's size, so text that fills the whole
    // array is not read past its end.
    out.input = typedText(
        std::string_view(raw, static_cast<std::size_t>(std::find(raw, raw + sizeof event.text.text, '\0') - raw)));
    return out;
  }
  if (event.type != SDL_KEYDOWN) return out;

  const SDL_Keysym& k = event.key.keysym;
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  const bool alt = (k.mod & KMOD_ALT) != 0;
  const bool numLock = (k.mod & KMOD_NUM) != 0;
  const auto give = [&](Key key) { out.input.push_back(InputEvent::of(key)); };

  // Tested before the switch, which would otherwise also send Alt+Enter to the program as Enter.
  if (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER))) {
    out.toggleFullscreen = true;
    return out;
  }
  // Pause alone gives nothing. With Ctrl it gives a Break event, which carries no key.
  if (k.scancode == SDL_SCANCODE_PAUSE) {
    if (ctrl) out.input.push_back(InputEvent::of(InputEvent::Type::Break));
    return out;
  }
  // Ctrl+letter by the layout's letter; with Alt too it may be AltGr.
  // (SDL's key codes for letters are their lower-case characters.)
  if (ctrl && !alt && k.sym >= SDLK_a && k.sym <= SDLK_z) {
    // A letter for which ctrlLetter has no key is dropped here.
    if (const std::optional<Key> key = keys::ctrlLetter(static_cast<char32_t>(k.sym))) give(*key);
    return out;
  }

  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: give(keys::character(keys::kEnter)); break;
    case SDLK_BACKSPACE: give(keys::character(keys::kBackspace)); break;
    case SDLK_TAB: give(keys::character(keys::kTab)); break;
    case SDLK_ESCAPE: give(keys::character(keys::kEscape)); break;
    case SDLK_DELETE: give(keys::extended(keys::kDelete)); break;
    case SDLK_INSERT: give(keys::extended(keys::kInsert)); break;
    case SDLK_HOME: give(keys::extended(keys::kHome)); break;
    case SDLK_END: give(keys::extended(keys::kEnd)); break;
    case SDLK_PAGEUP: give(keys::extended(keys::kPageUp)); break;
    case SDLK_PAGEDOWN: give(keys::extended(keys::kPageDown)); break;
    case SDLK_UP: give(keys::extended(keys::kUp)); break;
    case SDLK_DOWN: give(keys::extended(keys::kDown)); break;
    case SDLK_LEFT: give(keys::extended(keys::kLeft)); break;
    case SDLK_RIGHT: give(keys::extended(keys::kRight)); break;
    case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5:
    case SDLK_F6: case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10:
      // SDL numbers F1 to F10 consecutively, so the offset carries over: F3 gives kF1 + 2.
      give(keys::extended(static_cast<std::uint8_t>(keys::kF1 + (k.sym - SDLK_F1))));
      break;
    default:
      // The keypad without Num Lock is the editing block; with it, its
      // digits come as text.
      if (!numLock) {
        switch (k.sym) {
          case SDLK_KP_7: give(keys::extended(keys::kHome)); break;
          case SDLK_KP_8: give(keys::extended(keys::kUp)); break;
          case SDLK_KP_9: give(keys::extended(keys::kPageUp)); break;
          case SDLK_KP_4: give(keys::extended(keys::kLeft)); break;
          case SDLK_KP_6: give(keys::extended(keys::kRight)); break;
          case SDLK_KP_1: give(keys::extended(keys::kEnd)); break;
          case SDLK_KP_2: give(keys::extended(keys::kDown)); break;
          case SDLK_KP_3: give(keys::extended(keys::kPageDown)); break;
          case SDLK_KP_0: give(keys::extended(keys::kInsert)); break;
          case SDLK_KP_PERIOD: give(keys::extended(keys::kDelete)); break;
          // Keypad 5 ends here, so without Num Lock it gives nothing.
          default: break;
        }
      }
      break;
  }
  return out;
}

}  // namespace quindora
