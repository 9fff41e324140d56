// Reading a replay script: UTF-8 text where each character is a key press,
// line ends are ignored, and {Name} tokens stand for the other keys, the
// window's close button, screen shots and keys typed all at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_backend.h"

namespace quindora {

struct ScriptReadResult {
  bool ok = false;
  std::vector<ScriptItem> items;
  std::string error;  // why the script is bad, with its line
};

ScriptReadResult readScript(std::string_view utf8);

}  // namespace quindora
