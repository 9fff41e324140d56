// The input queue and pacing every backend on a real clock shares, on a
// device the test scripts.
#include "backends/common/realtime_backend.h"

#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <vector>

namespace quindora {
namespace {

using std::chrono::milliseconds;

// Tests the shared queue and pacing through a device that does only what the test lays out. Input
// placed in arrived is there at once; input in batches comes one batch a wait. The base class
// drains arrived into its queue, and pollEvent or waitEvent hands it out from there. The drains
// and waits recorded on the way show whether the base slept, and for how long.
const InputEvent kClose = InputEvent::of(InputEvent::Type::Close);
InputEvent ch(std::uint8_t c) { return InputEvent::of(keys::character(c)); }

// A device whose input arrives in batches: each drain takes what has
// arrived, each wait lets the next batch arrive (and sleeps the time it
// was given, as a real device would).
class ScriptedDevice final : public BlockingRealtimeBackend {
 public:
  // What a batch holds: a key, or a close request.
  struct Arrival {
    std::optional<InputEvent> key;
    bool close = false;
  };

  static std::unique_ptr<ScriptedDevice> open(bool starts, std::string& error) {
    // The constructor is private, which make_unique could not reach, hence the plain new.
    return openOrExplain(std::unique_ptr<ScriptedDevice>(new ScriptedDevice(starts)), error);
  }
  // Shared by all the tests in the process, so a test that clears it must set it again before it
  // ends.
  static inline bool deviceThere = true;
  static std::optional<std::string> absence() {
    if (deviceThere) return std::nullopt;
    return "no device here";
  }

  void present(const ScreenModel&, DirtySpan) override {}
  void startTone(double, double) override {}
  bool toneSounding() override { return sounding; }
  void bell() override {}
  void stopSound() override {}
  void shutdown() override {}

  std::deque<std::vector<Arrival>> batches;
  std::vector<Arrival> arrived;
  bool connected = true;
  bool sounding = false;
  int drains = 0;
  std::vector<std::optional<milliseconds>> waits;

 private:
  explicit ScriptedDevice(bool starts) : starts_(starts) {}
  bool start(std::string& error) override {
    if (!starts_) error = "no such device";
    return starts_;
  }
  void drainDevice() override {
    ++drains;
    for (const Arrival& a : arrived) {
      if (a.close) queueClose();
      if (a.key) queue(*a.key);
    }
    // Without this the next drain would queue the same input a second time.
    arrived.clear();
  }
  // A wait without a limit returns at once here instead of blocking. A test that calls waitEvent
  // must therefore end its batches with some input or clear connected, or the base would go on
  // waiting for ever.
  void waitForDevice(std::optional<milliseconds> timeout) override {
    waits.push_back(timeout);
    if (timeout) std::this_thread::sleep_for(*timeout);
    if (!batches.empty()) {
      // Replaces what was there, so input not yet drained would be lost: the base has to drain
      // before it waits.
      arrived = batches.front();
      batches.pop_front();
    }
  }
  bool deviceOpen() const override { return connected; }
  // The same flag answers toneSounding, so a test sets one field for both.
  bool soundPlaying() override { return sounding; }

  bool starts_;
};

std::unique_ptr<ScriptedDevice> openDevice() {
  std::string error;
  std::unique_ptr<ScriptedDevice> device = ScriptedDevice::open(true, error);
  EXPECT_TRUE(device) << error;
  return device;
}

TEST(RealtimeBackend, OpensOrSaysWhyNot) {
  std::string error;
  EXPECT_NE(ScriptedDevice::open(true, error), nullptr);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ScriptedDevice::open(false, error), nullptr);
  EXPECT_EQ(error, "no such device");
  ScriptedDevice::deviceThere = false;
  // The device would start, yet the absence is what must be reported.
  EXPECT_EQ(ScriptedDevice::open(true, error), nullptr);
  EXPECT_EQ(error, "no device here");
  ScriptedDevice::deviceThere = true;
}

TEST(RealtimeBackend, PollDrainsTheDeviceThenGivesTheOldestInput) {
  auto device = openDevice();
  EXPECT_EQ(device->pollEvent(), std::nullopt);
  EXPECT_EQ(device->drains, 1);
  device->arrived = {{ch('a')}, {ch('b')}};
  EXPECT_EQ(device->pollEvent(), ch('a'));
  device->arrived = {{ch('c')}};
  // "b" was still queued when "c" arrived, so it comes first.
  EXPECT_EQ(device->pollEvent(), ch('b'));
  EXPECT_EQ(device->pollEvent(), ch('c'));
  EXPECT_EQ(device->pollEvent(), std::nullopt);
  EXPECT_TRUE(device->waits.empty());
}

// A close merges only with one just before it in the queue: close, close, x, close comes out as
// close, x, close. The key between them keeps the last one separate.
TEST(RealtimeBackend, CloseRequestsThatComeTogetherCountOnce) {
  auto device = openDevice();
  device->arrived = {{std::nullopt, true}, {std::nullopt, true}, {ch('x')}, {std::nullopt, true}};
  EXPECT_EQ(device->pollEvent(), kClose);
  EXPECT_EQ(device->pollEvent(), ch('x'));
  EXPECT_EQ(device->pollEvent(), kClose);
  EXPECT_EQ(device->pollEvent(), std::nullopt);
}

TEST(RealtimeBackend, WaitSleepsOnTheDeviceWithoutLimitUntilInputComes) {
  auto device = openDevice();
  // Two wakes that bring nothing, then the key: waitEvent must go back to waiting after each,
  // which makes three waits, all without a limit.
  device->batches = {{}, {}, {{ch('k')}}};
  EXPECT_EQ(device->waitEvent(), ch('k'));
  EXPECT_EQ(device->waits, (std::vector<std::optional<milliseconds>>(3, std::nullopt)));
}

TEST(RealtimeBackend, WaitGivesCloseOnceTheDeviceCanGiveNoMore) {
  auto device = openDevice();
  device->arrived = {{ch('k')}};
  device->connected = false;
  EXPECT_EQ(device->waitEvent(), ch('k'));  // what came before still counts
  EXPECT_EQ(device->waitEvent(), kClose);
  // Neither call may wait on a device that is gone, since nothing could end that wait.
  EXPECT_TRUE(device->waits.empty());
}

TEST(RealtimeBackend, ASliceLastsFiveMillisecondsWhileASoundPlaysElseAtMostATick) {
  for (bool sounding : {true, false}) {
    SCOPED_TRACE(sounding ? "sounding" : "silent");
    auto device = openDevice();
    device->sounding = sounding;
    // The key comes with the first wait, so the slice is tested with input arriving in the middle
    // of it.
    device->batches = {{{ch('k')}}};
    const auto start = std::chrono::steady_clock::now();
    device->sleepSlice();
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(device->waits.empty());
    for (const auto& wait : device->waits) ASSERT_TRUE(wait.has_value());
    // Only the first wait's limit is checked, 5 or 55 milliseconds; the time taken has no upper
    // check, since a sleep may overrun.
    EXPECT_LE(*device->waits.front(), sounding ? milliseconds(5) : milliseconds(55));
    // While a sound plays, the key must not cut the slice short; in silence it may end early, so
    // no least time is asked for.
    if (sounding) {
      EXPECT_GE(took, milliseconds(5));
    }
    // Input that arrived meanwhile was taken, and is held for pollEvent.
    EXPECT_EQ(device->pollEvent(), ch('k'));
  }
}

}  // namespace
}  // namespace quindora
