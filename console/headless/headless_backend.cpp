/*
 * Plays scripted input in order and, at each shot item, hands the last presented screen to the
 * observer, stamped from a simulated clock that advances one tick per clockTicks call.
 */
#include "console/headless/headless_backend.h"

#include <algorithm>
#include <cmath>

namespace quindora {

HeadlessBackend::HeadlessBackend(std::vector<ScriptItem> script, HeadlessObserver& observer, double startSeconds)
    : script_(std::move(script)), observer_(observer) {
  const double ticks = std::floor(startSeconds * kTicksPerSecond + 0.5);
  // A negative start becomes tick 0, and a start of a day or more wraps round.
  ticks_ = static_cast<std::uint32_t>(std::fmod(std::max(ticks, 0.0), static_cast<double>(kTicksPerDay)));
}

// Only the address is kept, so a later shot shows the screen's contents at that moment and the
// screen must still exist.
void HeadlessBackend::present(const ScreenModel& screen, DirtySpan) { screen_ = &screen; }

InputEvent HeadlessBackend::waitEvent() {
  if (!typedAhead_.empty()) return *pollEvent();
  while (next_ < script_.size()) {
    ScriptItem& item = script_[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::Shot:
        shot();
        break;
      case ScriptItem::Kind::Event:
        return item.event;
      case ScriptItem::Kind::Ahead:
        // The group's later events stay queued for pollEvent, which never sees a plain Event item;
        // an empty group moves on to the next item.
        typedAhead_.insert(typedAhead_.end(), item.group.begin(), item.group.end());
        if (!typedAhead_.empty()) return *pollEvent();
        break;
    }
  }
  return InputEvent::of(InputEvent::Type::EndOfInput);
}

std::optional<InputEvent> HeadlessBackend::pollEvent() {
  if (typedAhead_.empty()) return std::nullopt;
  const InputEvent event = typedAhead_.front();
  typedAhead_.pop_front();
  return event;
}

std::uint32_t HeadlessBackend::clockTicks() {
  const std::uint32_t now = ticks_;
  ticks_ = (ticks_ + 1) % kTicksPerDay;
  return now;
}

double HeadlessBackend::clockSeconds() const { return std::floor(ticks_ / kTicksPerSecond * 100.0 + 0.5) / 100.0; }

void HeadlessBackend::shot() {
  if (screen_) observer_.onShot(*screen_, clockSeconds());
}

}  // namespace quindora
