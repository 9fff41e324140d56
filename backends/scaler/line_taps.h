// How the lines of one axis of a source (its rows or its columns) become
// the lines of an output of another length: each output line a weighted
// mean of one or more neighbouring source lines.
#pragma once

#include <cstdint>
#include <vector>

namespace quindora {

// One output line: source lines first .. first + count - 1, weighed by
// LineTaps::weights(tap), of 256 and summing to 256.
struct Tap {
  int first = 0;
  int count = 1;
  int weightIndex = 0;
};

class LineTaps {
 public:
  LineTaps() = default;

  // An area (box) filter: each output line shows the source it covers, in
  // proportion, as if the source had first been repeated by the largest
  // whole factor, which gives the same weights. At a whole factor each
  // source line is repeated exactly; otherwise every source line gets a
  // run of output lines of nearly the same total weight, and an edge
  // between two source lines blends into at most one output line.
  static LineTaps area(int source, int output);

  // Each source line repeated a whole number of times up to the first
  // multiple not smaller than `output`, then a bilinear scale down to
  // `output`: the path of the 640x200 screen's rows, stretched to 4:3.
  static LineTaps prescaled(int source, int output);

  int size() const { return static_cast<int>(taps_.size()); }
  const Tap& operator[](int line) const { return taps_[static_cast<std::size_t>(line)]; }
  const std::vector<Tap>& taps() const { return taps_; }
  const std::uint16_t* weights(const Tap& t) const { return weights_.data() + t.weightIndex; }
  // The most source lines one output line reads.
  int widest() const { return widest_; }
  // True when two output lines read the same source lines alike.
  bool same(const Tap& a, const Tap& b) const;

 private:
  // Adds the next output line; zero weights at either end are dropped.
  void add(int first, std::vector<int>& weights);

  std::vector<Tap> taps_;
  std::vector<std::uint16_t> weights_;
  int widest_ = 1;
};

}  // namespace quindora
