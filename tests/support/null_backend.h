// A backend with no device, for test doubles to start from: they override
// only what they watch or fake. It shows nothing, has no input (waitEvent:
// EndOfInput, as when a script runs out), its clock stands at midnight,
// and it is silent. Its host is the blocking loop over its waits.
#pragma once

#include "backends/host/blocking_input.h"
#include "console/backend.h"

namespace quindora {

class NullBackend : public Backend, public BlockingInput {
 public:
  void present(const ScreenModel&, DirtySpan) override {}
  InputEvent waitEvent() override { return InputEvent::of(InputEvent::Type::EndOfInput); }
  std::optional<InputEvent> pollEvent() override { return std::nullopt; }
  void sleepSlice() override {}
  double clockSeconds() override { return 0; }
  void startTone(double, double) override {}
  bool toneSounding() override { return false; }
  void bell() override {}
  void stopSound() override {}
  void drive(ProgramDriver& driver) override { driveBlocking(*this, driver); }
  void shutdown() override {}
};

}  // namespace quindora
