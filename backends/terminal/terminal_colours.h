// The 16 PC colours on a text terminal's colours, by meaning: the PC's bits
// are blue, green, red; the terminal's (ANSI order) red, green, blue, with
// the bright set as 8-15. Brown becomes yellow, light grey white, dark grey
// bright black.
#pragma once

namespace quindora {

// The terminal colour of PC colour `pc` (0-15) in a 16-colour set.
constexpr int ansiColour(int pc) {
  const int base = ((pc & 1) ? 4 : 0) | (pc & 2) | ((pc & 4) ? 1 : 0);
  return pc >= 8 ? base + 8 : base;
}

struct TerminalInk {
  int colour = 0;     // the terminal's colour number
  bool bold = false;  // bright shown as bold, with only 8 colours
  friend bool operator==(const TerminalInk&, const TerminalInk&) = default;
};

// A foreground on a terminal with `colours` colours.
constexpr TerminalInk foregroundInk(int pc, int colours) {
  if (colours >= 16) return TerminalInk{ansiColour(pc), false};
  return TerminalInk{ansiColour(pc) & 7, pc >= 8};
}

// A background: the bright ones lose their brightness with only 8 colours.
constexpr int backgroundColour(int pc, int colours) { return colours >= 16 ? ansiColour(pc) : ansiColour(pc) & 7; }

}  // namespace quindora
