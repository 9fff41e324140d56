#include "backends/scaler/line_taps.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

namespace quindora {
namespace {

// The weight each source line gets over the whole output, in output lines.
std::vector<double> totalWeights(const LineTaps& taps, int source) {
  std::vector<double> total(static_cast<std::size_t>(source), 0.0);
  for (const Tap& t : taps.taps()) {
    for (int i = 0; i < t.count; ++i) total[static_cast<std::size_t>(t.first + i)] += taps.weights(t)[i] / 256.0;
  }
  return total;
}

struct Lengths {
  int source, output;
};
// Whole factors, the laptop screens' fractions, full HD and 4K, and smaller
// than the source (a window on a tiny screen).
const Lengths kAreaCases[] = {{640, 640},  {640, 1280}, {480, 1440}, {640, 1024}, {480, 768},
                              {640, 1067}, {480, 800},  {640, 1200}, {640, 960}, {640, 1440},
                              {480, 1080}, {640, 2880}, {480, 2160}, {640, 500}, {480, 150}};

TEST(LineTaps, AreaWeightsSumTo256AndMoveDownInOrder) {
  for (const auto [source, output] : kAreaCases) {
    SCOPED_TRACE(testing::Message() << source << " to " << output);
    const LineTaps taps = LineTaps::area(source, output);
    ASSERT_EQ(taps.size(), output);
    int previousFirst = 0, previousLast = 0;
    for (const Tap& t : taps.taps()) {
      int sum = 0;
      for (int i = 0; i < t.count; ++i) {
        ASSERT_GT(taps.weights(t)[i], 0);
        sum += taps.weights(t)[i];
      }
      ASSERT_EQ(sum, 256);
      ASSERT_GE(t.first, previousFirst);
      ASSERT_GE(t.first + t.count - 1, previousLast);
      ASSERT_LT(t.first + t.count - 1, source);
      ASSERT_LE(t.count, taps.widest());
      previousFirst = t.first;
      previousLast = t.first + t.count - 1;
    }
    EXPECT_EQ(taps[0].first, 0);
    EXPECT_EQ(previousLast, source - 1);
  }
}

TEST(LineTaps, AreaGivesEverySourceLineItsShare) {
  for (const auto [source, output] : kAreaCases) {
    SCOPED_TRACE(testing::Message() << source << " to " << output);
    const std::vector<double> total = totalWeights(LineTaps::area(source, output), source);
    for (int line = 0; line < source; ++line) {
      ASSERT_NEAR(total[static_cast<std::size_t>(line)], static_cast<double>(output) / source, 0.01)
          << "line " << line;
    }
  }
}

TEST(LineTaps, AreaRepeatsLinesAtAWholeFactorAndBlendsOneLinePerEdgeOtherwise) {
  for (const auto [source, output] : kAreaCases) {
    if (output < source) continue;
    SCOPED_TRACE(testing::Message() << source << " to " << output);
    const LineTaps taps = LineTaps::area(source, output);
    const bool whole = output % source == 0;
    std::set<int> edges;  // the first line of each blended pair
    for (int x = 0; x < output; ++x) {
      const Tap& t = taps[x];
      ASSERT_LE(t.count, 2) << "line " << x;
      if (whole) {
        ASSERT_EQ(t.first, x / (output / source)) << "line " << x;
      }
      if (t.count == 2) {
        ASSERT_TRUE(edges.insert(t.first).second) << "two blends of one edge at line " << x;
      }
    }
    // Only an edge that falls inside an output line blends at all.
    EXPECT_LE(static_cast<int>(edges.size()), source - std::gcd(source, output));
  }
}

TEST(LineTaps, PrescaledGivesEveryLineTheSameHeight) {
  // Whole lines alone would make rows 4 or 5 lines tall at 4.8; the smooth
  // final scale shares the line across an edge so that each row weighs the same.
  for (const int lines : {480, 768, 800, 960, 1080, 1440, 1920, 2160, 2400}) {
    SCOPED_TRACE(lines);
    const LineTaps taps = LineTaps::prescaled(200, lines);
    ASSERT_EQ(taps.size(), lines);
    EXPECT_LE(taps.widest(), 2);
    const std::vector<double> height = totalWeights(taps, 200);
    for (int row = 0; row < 200; ++row) {
      ASSERT_NEAR(height[static_cast<std::size_t>(row)], lines / 200.0, 0.2) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace quindora
