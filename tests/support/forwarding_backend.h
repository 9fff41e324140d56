// A backend that passes every call on to another whose host blocks (the
// headless backend, say), for test doubles that change one part of its
// behaviour: they override only that. Its own host is the same blocking
// loop over its own (forwarded) waits, so a double's waits are the ones used.
#pragma once

#include "backends/host/blocking_input.h"
#include "console/backend.h"

namespace quindora {

class ForwardingBackend : public Backend, public BlockingInput {
 public:
  // `inner`: a Backend with blocking waits (a BlockingInput).
  template <class Inner>
  explicit ForwardingBackend(Inner& inner) : device_(inner), input_(inner) {}

  void present(const ScreenModel& screen, DirtySpan changed) override { device_.present(screen, changed); }
  InputEvent waitEvent() override { return input_.waitEvent(); }
  std::optional<InputEvent> pollEvent() override { return input_.pollEvent(); }
  void sleepSlice() override { input_.sleepSlice(); }
  double clockSeconds() override { return device_.clockSeconds(); }
  double inputTime() override { return device_.inputTime(); }
  void startTone(double hz, double ticks) override { device_.startTone(hz, ticks); }
  bool toneSounding() override { return device_.toneSounding(); }
  void bell() override { device_.bell(); }
  void stopSound() override { device_.stopSound(); }
  void cue(Cue cue) override { device_.cue(cue); }
  void editedLine(const EditedLine& line) override { device_.editedLine(line); }
  void drive(ProgramDriver& driver) override { driveBlocking(*this, driver); }
  void shutdown() override { device_.shutdown(); }

 protected:
  Backend& device() { return device_; }
  BlockingInput& input() { return input_; }

 private:
  Backend& device_;
  BlockingInput& input_;
};

}  // namespace quindora
