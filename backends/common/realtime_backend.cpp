#include "backends/common/realtime_backend.h"

namespace quindora {
namespace {

using Clock = std::chrono::steady_clock;

// While a sound plays its end is followed closely; the clock needs no
// slice shorter than its tick (55 ms), as waking every few milliseconds for
// it would cost a few % of a core for nothing.
constexpr auto kSoundSlice = std::chrono::milliseconds(5);

}  // namespace

void RealtimeBackend::queueClose() {
  const InputEvent close = InputEvent::of(InputEvent::Type::Close);
  if (input_.empty() || input_.back() != close) input_.push(close);
}

std::optional<InputEvent> RealtimeBackend::nextArrived() {
  drainDevice();
  if (input_.empty()) return std::nullopt;
  return input_.pop();
}

int RealtimeBackend::deliverArrived(ProgramDriver& driver) {
  drainDevice();
  int delivered = 0;
  while (!input_.empty() && !driver.ended()) {
    driver.deliver(input_.pop());
    ++delivered;
  }
  return delivered;
}

Clock::duration RealtimeBackend::sliceLength() {
  return soundPlaying() ? Clock::duration(kSoundSlice) : Clock::duration(clock_.untilNextTick());
}

double RealtimeBackend::clockSeconds() { return clock_.ticks() / kTicksPerSecond; }

InputEvent BlockingRealtimeBackend::waitEvent() {
  for (;;) {
    if (std::optional<InputEvent> event = pollEvent()) return *event;
    if (!deviceOpen()) return InputEvent::of(InputEvent::Type::Close);
    waitForDevice(std::nullopt);
  }
}

void BlockingRealtimeBackend::sleepSlice() {
  const Clock::time_point end = Clock::now() + sliceLength();
  for (;;) {
    drainDevice();
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    // Input wakes the wait at once, and it sleeps on for the rest.
    waitForDevice(std::chrono::ceil<std::chrono::milliseconds>(end - now));
  }
}

}  // namespace quindora
