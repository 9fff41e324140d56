// The PC's system timer: the rate of the time-of-day count and of the
// speaker's tones, which the clock, the console and every backend share.
#pragma once

#include <cstdint>

namespace quindora {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // 18.2065
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
// The clock returns to 0 after this many seconds.
inline constexpr double kClockSecondsPerDay = kTicksPerDay / kTicksPerSecond;
// How long one tick of `tone` sounds.
inline constexpr double kSecondsPerToneTick = 33.0 / 582.6;

}  // namespace quindora
