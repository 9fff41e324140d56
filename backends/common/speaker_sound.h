// How the speaker sounds wherever a backend makes the sound itself (the
// window's audio, the browser's): the same level, edges and bell.
#pragma once

namespace quindora {

// A square wave's level, as a fraction of full scale: loud enough, not harsh.
inline constexpr double kSpeakerLevel = 6000.0 / 32767.0;
// Each tone rises and falls over this long, so that it starts and stops
// without a click.
inline constexpr double kSpeakerRampSeconds = 0.002;
// The system bell (character 7).
inline constexpr double kBellHz = 800.0;
inline constexpr double kBellSeconds = 0.25;

}  // namespace quindora
