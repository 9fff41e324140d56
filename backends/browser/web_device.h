// The browser's side of the web backend, written in JavaScript (web_device.js
// with web_canvas.js, web_input.js and web_audio.js, given to the linker as
// libraries): the canvas, the keyboard, text and taps of the elements the
// page hands it, Web Audio and the screen reader's live region. Only the web
// backend calls these.
#pragma once

#include <cstdint>

// The kinds of input event the page hands over, numbered alike in
// web_device.js (QuindoraDevice.EventKind).
enum class WebEventKind : int {
  None = 0,     // no event waiting
  KeyDown = 1,  // a keydown: `key`, `code`, `modifiers`
  Text = 2,     // text typed into the text box (in `key`)
  Resize = 3,   // the canvas's size changed
  Edit = 4,     // an edit of the text box without text (its input type in `key`)
};

extern "C" {

// Starts a run on the elements the page has handed over (web_device.js):
// listens to their keys, text, taps and size; false when the page has
// handed none, or no canvas to draw on.
int quindora_web_start(void);
// The canvas in device pixels (its CSS size times devicePixelRatio), its
// backing store made that size.
void quindora_web_canvas_size(int* width, int* height);
// Shows the rectangle x, y, w, h of `pixels` (RGBA, width x height).
void quindora_web_paint(const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h);

// The bytes the oldest input event's `key` takes in UTF-8 with its NUL (a
// paste's text may be long); 0 when none waits.
int quindora_web_next_key_size(void);
// The kind (a WebEventKind) of the oldest input event waiting, None when
// there is none, and its fields. Strings are cut to their buffer's size.
// `madeAt`: when the learner made it, in milliseconds on performance.now()'s
// clock (emscripten_get_now's), NaN when unknown.
int quindora_web_next_event(char* key, int keySize, char* code, int codeSize, int* modifiers, double* madeAt);
// The program waits: the page calls quindora_web_resume(context) once an
// input event has come, or `milliseconds` (never, when negative) have
// passed, whichever is first; until then nothing runs.
void quindora_web_idle(int milliseconds, void* context);

// A square wave of `hz` for `seconds` at `level` (full scale 1), rising and
// falling over `rampSeconds`; `bell`: the bell, not a tone. Timed whether or
// not the page can sound (audio starts at the learner's first key).
void quindora_web_sound(double hz, double seconds, double level, double rampSeconds, int bell);
// Whether a sound is still timed to play: a tone (`toneOnly`) or any.
int quindora_web_sounding(int toneOnly);
void quindora_web_stop_sound(void);

// The line being edited (`size` bytes of UTF-8), `cursor` characters
// before its cursor: the text box holds it, the cursor its selection, in
// overtype the character under it selected (web_input.js).
void quindora_web_line(const char* text, int size, int cursor, int overtype);
// Gives the live region its next announcement (UTF-8).
void quindora_web_announce(const char* text);
// The cursor's row is now the source pixel rows top..bottom (inclusive) of
// a picture `height` rows high: the page keeps it in view above a phone's
// keyboard.
void quindora_web_cursor(int top, int bottom, int height);
// Full screen on or off.
void quindora_web_toggle_fullscreen(void);
// The run is over: the page's listeners, timers and audio are let go.
void quindora_web_close(void);

}
