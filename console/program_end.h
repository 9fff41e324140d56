// How the program ends: endProgram unwinds to the entry point with this.
#pragma once

namespace quindora {

struct ProgramEnd {
  int status = 0;
  // True when scripted input ran out while the program waited for a key.
  bool inputEnded = false;
};

}  // namespace quindora
