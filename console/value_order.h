// The lesser, the greater and the bounded of two or three values, taken and
// returned by value. std::min, std::max and std::clamp return references,
// which the sanitized builds' object-size check keeps from being inlined:
// the values given them then live on the stack, where the address sanitizer
// guards them at every call of the hot drawing and cursor code.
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
