// Blending 32-bit pixels channel by channel (8 bits a channel, in any
// order), with weights of 256: one pixel, or whole lines at a time.
#pragma once

#include <cstdint>

namespace quindora {

// a and b, b weighing `weight` of 256: each channel (a (256 - w) + b w) / 256,
// rounded down.
std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, int weight);

// out[i] = blendPixels(a[i], b[i], weight) for i < n.
void blendLines(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int weight, int n);

// out[i] = blendPixels(a[i], b[i], w) for i < n, w (0 to 256) given four
// times for each pixel, once for each of its channels: channelWeights[4i]
// to channelWeights[4i + 3].
void blendLinesEach(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
                    const std::uint16_t* channelWeights, int n);

// A weighted sum of pixels whose weights sum to 256, for more than two.
class PixelSum {
 public:
  void add(std::uint32_t p, std::uint32_t weight) {
    // Two channels at a time, each with 8 spare bits above it.
    even_ += (p & 0x00FF00FFu) * weight;
    odd_ += ((p >> 8) & 0x00FF00FFu) * weight;
  }
  std::uint32_t value() const { return ((even_ >> 8) & 0x00FF00FFu) | (odd_ & 0xFF00FF00u); }

 private:
  std::uint32_t even_ = 0;
  std::uint32_t odd_ = 0;
};

}  // namespace quindora
