// One headless console for every input of a fuzz target. Making a console
// allocates a whole screen, which under the sanitizers costs more than most
// inputs take to run; starting it over clears the screen it has.
#pragma once

#include <utility>
#include <vector>

#include "console/console.h"
#include "backends/headless/headless_backend.h"

namespace quindora::fuzz {

// Hears nothing of what the program shows or sounds.
class Silent final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel&, double) override {}
  void onBeep() override {}
  void onTone(double, double) override {}
};

template <class Observer>
struct ReusedConsole {
  // A console as just made, about to play `script`; the observer is the
  // caller's to reset.
  Console& start(const std::vector<ScriptItem>& script) {
    backend.restart(script);
    console.restart();
    return console;
  }
  // The same, taking the script: `script` is left with the last input's,
  // so that a caller keeping it from input to input allocates it once.
  Console& start(std::vector<ScriptItem>&& script) {
    backend.restart(std::move(script));
    console.restart();
    return console;
  }

  Observer observer;
  HeadlessBackend backend{{}, observer};
  Console console{backend};
};

}  // namespace quindora::fuzz
