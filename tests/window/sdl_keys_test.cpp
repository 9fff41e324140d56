/*
 * Feeds hand-made SDL events to translateKeyEvent and compares the input events and the fullscreen
 * flag it returns. Two kinds of event share the work: key-down events give the control, editing
 * and function keys, while text events give the printable characters. A letter pressed alone
 * therefore yields nothing from its key-down, or it would be entered twice. Each case is one
 * independent call, so the order of the rows does not matter.
 */
#include "backends/window/sdl_keys.h"

#include <gtest/gtest.h>

#include "tests/window/sdl_events.h"

#include <cstring>
#include <vector>

namespace quindora {
namespace {

using test::ch;
using test::ext;
using test::keyDown;
using test::textInput;
// Expected for text that code page 860 cannot take as typed; the character still yields one event
// instead of vanishing.
const InputEvent kRefused = InputEvent::of(Key{});
// Expected from Ctrl+Pause alone; Ctrl+C gives character 3 here.
const InputEvent kBreak = InputEvent::of(InputEvent::Type::Break);

// One SDL event and the whole translation expected of it.
struct Case {
  const char* what;
  SDL_Event event;
  // In typing order, and a list because one text event can carry several characters; empty when
  // the key gives the program nothing.
  std::vector<InputEvent> input;
  // Left out by most rows; where it is true the input is empty, so the shortcut never also reaches
  // the program as a key.
  bool toggleFullscreen = false;
};

TEST(SdlKeys, TranslatesEachKindOfKey) {
  // Ctrl with a letter gives its place in the alphabet, taken from the keycode and not the
  // scancode: A is 1, C is 3, Z is 26. Keypad 7 gives scan code 71, as Home does, unless KMOD_NUM
  // is set, when its text event brings the digit. The literal with the euro sign is split before
  // "b" because a hex escape would otherwise take the b as one more digit.
  const std::vector<Case> cases = {
      {"Enter", keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN), {ch(13)}},
      {"keypad Enter", keyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), {ch(13)}},
      {"Backspace", keyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), {ch(8)}},
      {"Tab", keyDown(SDLK_TAB, SDL_SCANCODE_TAB), {ch(9)}},
      {"Esc", keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {ch(27)}},
      {"Del", keyDown(SDLK_DELETE, SDL_SCANCODE_DELETE), {ext(83)}},
      {"Ins", keyDown(SDLK_INSERT, SDL_SCANCODE_INSERT), {ext(82)}},
      {"Home", keyDown(SDLK_HOME, SDL_SCANCODE_HOME), {ext(71)}},
      {"End", keyDown(SDLK_END, SDL_SCANCODE_END), {ext(79)}},
      {"Up", keyDown(SDLK_UP, SDL_SCANCODE_UP), {ext(72)}},
      {"Down", keyDown(SDLK_DOWN, SDL_SCANCODE_DOWN), {ext(80)}},
      {"Left", keyDown(SDLK_LEFT, SDL_SCANCODE_LEFT), {ext(75)}},
      {"Right", keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT), {ext(77)}},
      {"Shift+Left", keyDown(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LSHIFT), {ext(75)}},
      {"F1", keyDown(SDLK_F1, SDL_SCANCODE_F1), {ext(59)}},
      {"F5", keyDown(SDLK_F5, SDL_SCANCODE_F5), {ext(63)}},
      {"F10", keyDown(SDLK_F10, SDL_SCANCODE_F10), {ext(68)}},
      {"F11 is the window's", keyDown(SDLK_F11, SDL_SCANCODE_F11), {}, true},
      {"Alt+Enter is the window's", keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), {}, true},
      {"Alt+keypad Enter", keyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT), {}, true},
      {"Ctrl+Pause is Break", keyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL), {kBreak}},
      {"Pause alone", keyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE), {}},
      {"Ctrl+C", keyDown(SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL), {ch(3)}},
      {"Ctrl+Shift+C", keyDown(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT), {ch(3)}},
      {"Ctrl+A", keyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), {ch(1)}},
      {"Ctrl+Z", keyDown(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL), {ch(26)}},
      // On an AZERTY layout the key in the Q place is A: the letter counts.
      {"Ctrl by layout letter", keyDown(SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL), {ch(1)}},
      {"Ctrl+Alt may be AltGr", keyDown(SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_LALT), {}},
      {"a letter key: its text comes apart", keyDown(SDLK_a, SDL_SCANCODE_A), {}},
      {"keypad 7 without Num Lock", keyDown(SDLK_KP_7, SDL_SCANCODE_KP_7), {ext(71)}},
      {"keypad . without Num Lock", keyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), {ext(83)}},
      {"keypad 7 with Num Lock: text", keyDown(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM), {}},
      {"Shift alone", keyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), {}},
      {"text a", textInput("a"), {ch('a')}},
      {"text space", textInput(" "), {ch(' ')}},
      {"text e acute", textInput("\xC3\xA9"), {ch(0x82)}},
      {"text c cedilla", textInput("\xC3\xA7"), {ch(0x87)}},
      {"text a tilde", textInput("\xC3\xA3"), {ch(0x84)}},
      {"text o circumflex", textInput("\xC3\xB4"), {ch(0x93)}},
      {"text capital C cedilla", textInput("\xC3\x87"), {ch(0x80)}},
      {"a composed run", textInput("a\xC3\xA9z"), {ch('a'), ch(0x82), ch('z')}},
      {"euro is not in code page 860", textInput("\xE2\x82\xAC"), {kRefused}},
      {"refused among others", textInput("a\xE2\x82\xAC" "b"), {ch('a'), kRefused, ch('b')}},
      // The note shows as byte 13, which is Enter: a typed symbol never acts.
      {"note symbol is not Enter", textInput("\xE2\x99\xAA"), {kRefused}},
      {"house symbol is not Del", textInput("\xE2\x8C\x82"), {kRefused}},
      {"malformed UTF-8", textInput("\xFF"), {kRefused}},
  };
  for (const Case& c : cases) {
    // Names the row in a failure of either check below.
    SCOPED_TRACE(c.what);
    const KeyTranslation t = translateKeyEvent(c.event);
    // Compares whole lists, so an extra, missing or misplaced event fails as well as a wrong one.
    EXPECT_EQ(t.input, c.input);
    EXPECT_EQ(t.toggleFullscreen, c.toggleFullscreen);
  }
}

// Only key-down and text events may produce input.
TEST(SdlKeys, OtherEventsGiveNothing) {
  SDL_Event up = keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN);
  // Only the type changes; the keysym is still Enter's, so a translation that looked at the keysym
  // alone would give Enter again on release.
  up.type = SDL_KEYUP;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The quit event has no key data set, and must give neither input nor a fullscreen switch.
  for (const SDL_Event& e : {up, quit}) {
    const KeyTranslation t = translateKeyEvent(e);
    EXPECT_TRUE(t.input.empty());
    EXPECT_FALSE(t.toggleFullscreen);
  }
}

}  // namespace
}  // namespace quindora
