/*
 * Plays a script in place of a device. waitEvent empties the typed-ahead queue first, then walks
 * the script, taking shots on the way to the next input, while pollEvent sees only that queue.
 * Time moves by being read: a clockSeconds call advances it one tick, so a run does not depend on
 * real time.
 */
#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quindora {

HeadlessBackend::HeadlessBackend(std::vector<ScriptItem> script, HeadlessObserver& observer, double startSeconds)
    : script_(std::move(script)), observer_(observer), startSeconds_(std::max(startSeconds, 0.0)) {}

void HeadlessBackend::restart(const std::vector<ScriptItem>& script) {
  std::vector<ScriptItem> copy = script;
  restart(std::move(copy));
}

void HeadlessBackend::restart(std::vector<ScriptItem>&& script) {
  // The caller's vector is left holding the old script; the overload above passes a copy to spare
  // its argument.
  script_.swap(script);
  next_ = 0;
  typedAhead_.clear();
  screen_ = nullptr;
  readings_ = 0;
  presented_.reset();
}

void HeadlessBackend::present(const ScreenModel& screen, DirtySpan) {
  // Only the address is kept, so the screen must still exist at a later shot.
  screen_ = &screen;
  if (keepsPresented_) presented_ = screen;
}

InputEvent HeadlessBackend::waitEvent() {
  if (!typedAhead_.empty()) return takeTypedAhead();
  while (next_ < script_.size()) {
    ScriptItem& item = script_[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::Shot:
        shot();
        break;
      case ScriptItem::Kind::Event:
        return item.event;
      case ScriptItem::Kind::Ahead:
        typeAhead(item.group);
        // An empty group gives nothing to return, and the walk goes on.
        if (!typedAhead_.empty()) return takeTypedAhead();
        break;
    }
  }
  return InputEvent::of(InputEvent::Type::EndOfInput);
}

std::optional<InputEvent> HeadlessBackend::pollEvent() {
  if (typedAhead_.empty()) return std::nullopt;
  return takeTypedAhead();
}

void HeadlessBackend::typeAhead(const std::vector<InputEvent>& group) {
  typedAhead_.insert(typedAhead_.end(), group.begin(), group.end());
}

InputEvent HeadlessBackend::takeTypedAhead() {
  const InputEvent event = typedAhead_.front();
  typedAhead_.pop_front();
  return event;
}

double HeadlessBackend::clockSeconds() {
  // Read before counting, so the first reading is the start time itself.
  const double now = shownClockSeconds();
  ++readings_;
  return now;
}

double HeadlessBackend::shownClockSeconds() const {
  return std::fmod(startSeconds_ + static_cast<double>(readings_) / kTicksPerSecond, kClockSecondsPerDay);
}

void HeadlessBackend::shot() {
  if (screen_) observer_.onShot(*screen_, shownClockSeconds());
}

}  // namespace quindora
