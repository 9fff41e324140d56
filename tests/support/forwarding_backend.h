// A backend that passes every call on to another, for test doubles that
// change one part of a real backend's behaviour: they override only that.
#pragma once

#include "console/backend.h"

namespace quindora {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

  void present(const ScreenModel& screen, DirtySpan changed) override { inner_.present(screen, changed); }
  InputEvent waitEvent() override { return inner_.waitEvent(); }
  std::optional<InputEvent> pollEvent() override { return inner_.pollEvent(); }
  void sleepSlice() override { inner_.sleepSlice(); }
  double clockSeconds() override { return inner_.clockSeconds(); }
  void startTone(double hz, double ticks) override { inner_.startTone(hz, ticks); }
  bool toneSounding() override { return inner_.toneSounding(); }
  void bell() override { inner_.bell(); }
  void stopSound() override { inner_.stopSound(); }
  void cue(Cue cue) override { inner_.cue(cue); }
  void shutdown() override { inner_.shutdown(); }

 protected:
  Backend& inner() { return inner_; }

 private:
  Backend& inner_;
};

}  // namespace quindora
