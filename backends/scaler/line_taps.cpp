#include "backends/scaler/line_taps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quindora {

void LineTaps::add(int first, std::vector<int>& weights) {
  std::size_t begin = 0;
  std::size_t end = weights.size();
  while (end - begin > 1 && weights[begin] == 0) ++begin;
  while (end - begin > 1 && weights[end - 1] == 0) --end;
  const int count = static_cast<int>(end - begin);
  taps_.push_back(Tap{first + static_cast<int>(begin), count, static_cast<int>(weights_.size())});
  for (std::size_t i = begin; i < end; ++i) weights_.push_back(static_cast<std::uint16_t>(weights[i]));
  widest_ = std::max(widest_, count);
}

bool LineTaps::same(const Tap& a, const Tap& b) const {
  return a.first == b.first && a.count == b.count &&
         std::equal(weights(a), weights(a) + a.count, weights(b));
}

LineTaps LineTaps::area(int source, int output) {
  LineTaps taps;
  if (source <= 0 || output <= 0) return taps;
  taps.taps_.reserve(static_cast<std::size_t>(output));
  // In units of 1/(source x output) of the whole length: output line x
  // spans [x * source, (x + 1) * source), source line i [i * output,
  // (i + 1) * output). Whole numbers throughout, so a whole factor gives
  // single taps exactly.
  const std::int64_t s = source;
  const std::int64_t o = output;
  std::vector<int> weights;
  for (std::int64_t x = 0; x < o; ++x) {
    const std::int64_t begin = x * s;
    const std::int64_t end = begin + s;
    const std::int64_t first = begin / o;
    const std::int64_t last = (end - 1) / o;
    weights.clear();
    // The running total rounded, so that the weights always sum to 256
    // and each is within one of its share.
    std::int64_t covered = 0;
    int given = 0;
    for (std::int64_t i = first; i <= last; ++i) {
      covered += std::min(end, (i + 1) * o) - std::max(begin, i * o);
      const int upTo = static_cast<int>((covered * 512 + s) / (2 * s));
      weights.push_back(upTo - given);
      given = upTo;
    }
    taps.add(static_cast<int>(first), weights);
  }
  return taps;
}

LineTaps LineTaps::prescaled(int source, int output) {
  LineTaps taps;
  if (source <= 0 || output <= 0) return taps;
  taps.taps_.reserve(static_cast<std::size_t>(output));
  const int repeat = (output + source - 1) / source;
  const int prescaled = source * repeat;
  const double step = static_cast<double>(prescaled) / output;
  std::vector<int> weights;
  for (int r = 0; r < output; ++r) {
    // Sample at the output line's centre, in prescaled lines.
    const double p = std::clamp((r + 0.5) * step - 0.5, 0.0, prescaled - 1.0);
    const int j0 = static_cast<int>(std::floor(p));
    const int j1 = std::min(j0 + 1, prescaled - 1);
    const int weight = static_cast<int>(std::lround((p - j0) * 256.0));
    const int a = j0 / repeat;
    const int b = j1 / repeat;  // a or the line after it
    if (a == b || weight == 0) {
      weights.assign({256});
      taps.add(a, weights);
    } else if (weight >= 256) {
      weights.assign({256});
      taps.add(b, weights);
    } else {
      weights.assign({256 - weight, weight});
      taps.add(a, weights);
    }
  }
  return taps;
}

}  // namespace quindora
