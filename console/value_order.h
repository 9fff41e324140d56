// The lesser, the greater and the bounded of two or three values, taken and
// returned by value, unlike std::min, std::max and std::clamp, which take
// and return references. The screen's and the line editor's hot code uses
// these: fuzz/README.md tells what references cost there in the sanitized
// builds.
#pragma once

namespace quindora {

template <class T>
constexpr T least(T a, T b) {
  return b < a ? b : a;
}

template <class T>
constexpr T most(T a, T b) {
  return a < b ? b : a;
}

// `value` brought within [low, high].
template <class T>
constexpr T within(T value, T low, T high) {
  return value < low ? low : high < value ? high : value;
}

}  // namespace quindora
