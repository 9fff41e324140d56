/*
 * Drives SquareWave without a sound device: each test starts a wave, pulls its samples into memory
 * and checks them for length, pitch and level. The tests rely on start() coming before render(),
 * and on sounding() turning false once the wave has run out. Sample counts come from trimming
 * trailing zeros, since whole buffers are rendered and the last one is usually padded with
 * silence.
 */
#include "backends/window/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "console/system_timer.h"

namespace quindora {
namespace {

// Renders in device-sized buffers until the wave ends (or `limit` samples).
std::vector<std::int16_t> renderAll(SquareWave& wave, std::size_t limit = 1'000'000) {
  std::vector<std::int16_t> out;
  std::int16_t buffer[512];
  // The limit is tested once per buffer, so a wave that fails to end stops at 1,000,448 samples,
  // the first multiple of 512 past the default.
  while (wave.sounding() && out.size() < limit) {
    wave.render(buffer, 512);
    out.insert(out.end(), buffer, buffer + 512);
  }
  return out;
}

// Samples until the last non-zero one, plus one.
std::size_t soundingSamples(const std::vector<std::int16_t>& s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == 0) --n;
  return n;
}

TEST(SquareWave, LastsItsLengthToTheSample) {
  struct Case { double hz; double seconds; int rate; };
  for (const Case& c : {Case{800, 0.25, 48000}, Case{800, 2 * kSecondsPerToneTick, 48000},
                        Case{523.25, 18.2 * kSecondsPerToneTick, 44100}, Case{37, 0.5, 48000},
                        Case{3000, 0.004, 48000}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz " << c.seconds << " s at " << c.rate);
    SquareWave wave(c.rate);
    wave.start(c.hz, c.seconds);
    EXPECT_TRUE(wave.sounding());
    const auto samples = renderAll(wave);
    EXPECT_FALSE(wave.sounding());
    const double expected = c.seconds * c.rate;
    EXPECT_NEAR(static_cast<double>(wave.length()), expected, 1.0);
    // What is heard (the last sample before silence) ends on time.
    EXPECT_NEAR(static_cast<double>(soundingSamples(samples)), expected, 1.0 + c.rate * 0.0005);
  }
}

TEST(SquareWave, HasItsFrequency) {
  for (const double hz : {110.0, 440.0, 800.0, 1000.0, 2500.0}) {
    SCOPED_TRACE(hz);
    SquareWave wave(48000);
    wave.start(hz, 1.0);
    const auto s = renderAll(wave);
    int rises = 0;
    // One rise per period: a step straight from negative to positive. A zero sample between the
    // two would hide the rise.
    for (std::size_t i = 1; i < s.size(); ++i) rises += s[i - 1] < 0 && s[i] > 0;
    EXPECT_NEAR(rises, hz, hz * 0.01 + 1);
  }
}

TEST(SquareWave, RampsAtBothEndsWithoutSteps) {
  SquareWave wave(48000);
  wave.start(800, 0.1);
  const auto s = renderAll(wave);
  const std::size_t n = soundingSamples(s);
  // Also guards s[n - 1] below, which would index out of range if the wave were silent.
  ASSERT_GT(n, 1000u);
  // The level climbs from zero to kAmplitude in rampSamples() + 1 equal steps; the extra 1 in the
  // checks allows for rounding to whole samples.
  const double step = static_cast<double>(SquareWave::kAmplitude) / (wave.rampSamples() + 1);
  EXPECT_LE(std::abs(s.front()), step + 1);
  EXPECT_LE(std::abs(s[n - 1]), step + 1);
  // The level (the size of the swing) never jumps; only its sign flips.
  int loudest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    ASSERT_LE(std::abs(std::abs(s[i]) - std::abs(s[i - 1])), step + 1) << "at sample " << i;
    loudest = std::max(loudest, std::abs(static_cast<int>(s[i])));
  }
  EXPECT_EQ(loudest, SquareWave::kAmplitude);
  // The ramps are short: full level after ~2 ms.
  EXPECT_EQ(std::abs(s[static_cast<std::size_t>(wave.rampSamples()) + 2]), SquareWave::kAmplitude);
}

TEST(SquareWave, StopAndRestartFollowTheLevel) {
  SquareWave wave(48000);
  wave.start(800, 1.0);
  // Zero-filled and split at 2000: the wave plays, then stop() must bring it down within one ramp.
  std::vector<std::int16_t> s(4000);
  wave.render(s.data(), 2000);
  wave.stop();
  wave.render(s.data() + 2000, 2000);
  EXPECT_FALSE(wave.sounding());
  std::size_t end = soundingSamples(s);
  EXPECT_LE(end, 2000u + static_cast<std::size_t>(wave.rampSamples()) + 1);

  // A new wave during a sounding one rises from that level.
  SquareWave other(48000);
  other.start(800, 1.0);
  std::vector<std::int16_t> t(3000);
  other.render(t.data(), 1000);
  // The restart comes mid-wave, and 0.5 s is 24000 samples, so the 2000 rendered next do not reach
  // its end.
  other.start(1200, 0.5);
  other.render(t.data() + 1000, 2000);
  const double step = static_cast<double>(SquareWave::kAmplitude) / (other.rampSamples() + 1);
  for (const auto* v : {&s, &t}) {
    for (std::size_t i = 1; i < v->size(); ++i) {
      ASSERT_LE(std::abs(std::abs((*v)[i]) - std::abs((*v)[i - 1])), step + 1) << "at sample " << i;
    }
  }
}

TEST(SquareWave, UnplayableFrequenciesKeepTheirTimeInSilence) {
  // 30000 Hz is above half the sample rate, 24000, so it cannot be represented. The length must
  // still be 0.05 x 48000 = 2400.
  for (const double hz : {0.0, -5.0, 30000.0}) {
    SCOPED_TRACE(hz);
    SquareWave wave(48000);
    wave.start(hz, 0.05);
    EXPECT_TRUE(wave.sounding());
    const auto s = renderAll(wave);
    EXPECT_EQ(soundingSamples(s), 0u);
    EXPECT_EQ(wave.length(), 2400);
  }
}

}  // namespace
}  // namespace quindora
