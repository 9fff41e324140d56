// The headless backend: the test system. Keys come from a script, time from
// a virtual clock, and whatever the program shows or sounds goes to an
// observer.
//
// Its host blocks (backends/host/blocking_input.h): a group typed at once
// reaches the program whole before it goes on.
//
// Implements: scripted keys (one at a time, or a group typed at once),
// Ctrl+Break and the close button as script items, screen shots on request,
// a clock that advances one tick per reading and wraps at midnight, beeps
// and tones reported as events. Sleeping costs no time.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "backends/host/blocking_input.h"
#include "console/backend.h"

namespace quindora {

struct ScriptItem {
  enum class Kind { Event, Shot, Ahead };
  Kind kind = Kind::Event;
  InputEvent event{};
  std::vector<InputEvent> group;  // for Ahead: typed all at once

  static ScriptItem of(InputEvent e) { return ScriptItem{Kind::Event, e, {}}; }
  static ScriptItem shot() { return ScriptItem{Kind::Shot, {}, {}}; }
  static ScriptItem ahead(std::vector<InputEvent> events) { return ScriptItem{Kind::Ahead, {}, std::move(events)}; }
};

class HeadlessObserver {
 public:
  virtual ~HeadlessObserver() = default;
  virtual void onShot(const ScreenModel& screen, double clockSeconds) = 0;
  virtual void onBeep() = 0;
  virtual void onTone(double hz, double ticks) = 0;
};

class HeadlessBackend final : public Backend, public BlockingInput {
 public:
  HeadlessBackend(std::vector<ScriptItem> script, HeadlessObserver& observer, double startSeconds = 36000.0);

  // Starts over on a copy of another script, the clock back at its start.
  void restart(const std::vector<ScriptItem>& script);
  // The same, taking the script: `script` is left with the last one, whose
  // room a caller that makes a script an input may use again.
  void restart(std::vector<ScriptItem>&& script);

  void present(const ScreenModel& screen, DirtySpan changed) override;
  InputEvent waitEvent() override;
  std::optional<InputEvent> pollEvent() override;
  void sleepSlice() override {}
  void drive(ProgramDriver& driver) override { driveBlocking(*this, driver); }
  double clockSeconds() override;
  void startTone(double hz, double ticks) override { observer_.onTone(hz, ticks); }
  bool toneSounding() override { return false; }
  void bell() override { observer_.onBeep(); }
  void stopSound() override {}
  void shutdown() override {}

  // The clock as a shot shows it, without advancing it.
  double shownClockSeconds() const;

  // From now on each present also keeps a copy of the screen, which
  // outlives the console: the screen the program ended on, for a caller
  // that prints it after the run. Off by default, since a copy a present
  // is a whole screen's bytes.
  void keepPresentedScreen() { keepsPresented_ = true; }
  // The screen as last presented, once keepPresentedScreen was called.
  const std::optional<ScreenModel>& presentedScreen() const { return presented_; }

 private:
  void shot();
  // A group of keys typed at once, after those typed ahead before.
  void typeAhead(const std::vector<InputEvent>& group);
  // The oldest key typed ahead, taken; only when there is one.
  InputEvent takeTypedAhead();

  std::vector<ScriptItem> script_;
  std::size_t next_ = 0;
  std::deque<InputEvent> typedAhead_;
  HeadlessObserver& observer_;
  const ScreenModel* screen_ = nullptr;
  double startSeconds_ = 0;
  std::uint64_t readings_ = 0;
  bool keepsPresented_ = false;
  std::optional<ScreenModel> presented_;
};

}  // namespace quindora
