// What every backend on a real clock (the window, the terminal, the page)
// does alike: an input queue that the device is drained into, the length
// of a slice of time, the clock over a TickClock, and the factory that
// opens a backend or says in one line why it cannot. A backend supplies its
// device's part (the private functions below) and the screen, the sound and
// the shutdown. BlockingRealtimeBackend adds the waits of a device that its
// host may block on (the window, the terminal); the page never blocks, and
// has none.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.h"
#include "backends/host/blocking_input.h"
#include "backends/common/input_queue.h"
#include "backends/common/tick_clock.h"

namespace quindora {

class RealtimeBackend : public Backend {
 public:
  // A backend holds its device: one of it, never copied.
  RealtimeBackend(const RealtimeBackend&) = delete;
  RealtimeBackend& operator=(const RealtimeBackend&) = delete;

  double clockSeconds() final;

 protected:
  RealtimeBackend() = default;

  // `backend` once its device is started; nullptr, with the one-line
  // reason, when there is no device (Derived::absence(), the same check
  // that chooses the backend) or it cannot be started (the destructor
  // undoes what was done).
  template <class Derived>
  static std::unique_ptr<Derived> openOrExplain(std::unique_ptr<Derived> backend, std::string& error) {
    if (const std::optional<std::string> absent = Derived::absence()) {
      error = *absent;
      return nullptr;
    }
    RealtimeBackend& started = *backend;
    if (!started.start(error)) return nullptr;
    return backend;
  }

  void queue(const InputEvent& event) { input_.push(event); }
  // Drains the device, then gives the oldest input.
  std::optional<InputEvent> nextArrived();
  // Drains the device and delivers everything queued to `driver`, oldest
  // first (until one ends it); how many were delivered.
  int deliverArrived(ProgramDriver& driver);
  // How long the slice of a wait on the clock or on a tone's end lasts
  // from now: 5 ms while a sound plays, else until the clock's next tick.
  std::chrono::steady_clock::duration sliceLength();
  // The program asked to end (the close button, a signal): requests that
  // come together, as a window close and a quit from one click, count once.
  void queueClose();
  // Takes what the device has now (input, signals, repaints it asked for),
  // without waiting.
  virtual void drainDevice() = 0;

 private:
  // Sets up the device, which is there; false, with a one-line reason,
  // when it cannot be.
  virtual bool start(std::string& error) = 0;
  // A tone or the bell is sounding: a wait for its end is paced closely.
  virtual bool soundPlaying() = 0;

  InputQueue input_;
  TickClock clock_;
};

// A backend on a real clock whose host blocks on its device (the window,
// the terminal): drive is the blocking loop over the waits below.
class BlockingRealtimeBackend : public RealtimeBackend, public BlockingInput {
 public:
  // Drains the device, then gives the oldest input.
  std::optional<InputEvent> pollEvent() final { return nextArrived(); }
  // Sleeps on the device until it has input; Close once it can give no more.
  InputEvent waitEvent() final;
  // 5 ms while a sound plays, else until the clock's next tick, taking the
  // device's input all the while.
  void sleepSlice() final;
  void drive(ProgramDriver& driver) final { driveBlocking(*this, driver); }

 protected:
  BlockingRealtimeBackend() = default;

 private:
  // Sleeps until the device has something to take, at most `timeout`
  // (nullopt: no limit); it may wake early, never spins.
  virtual void waitForDevice(std::optional<std::chrono::milliseconds> timeout) = 0;
  // False once no more input can come (the window or the terminal gone).
  virtual bool deviceOpen() const = 0;
};

}  // namespace quindora
