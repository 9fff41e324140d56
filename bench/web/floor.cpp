// The browser benchmarks' floor: the least a wasm program of ours does to
// show a screen on the page and wait for the learner. It sizes the canvas
// in device pixels as the tutor's page does, fills one frame in its own
// memory, shows it with one putImageData (floor_device.js marks the first
// one, under the tutor's mark name) and then returns to the page, which
// counts the keys, as the tutor's page holds its program between events:
// nothing runs while it waits.
#include <cstdint>
#include <vector>

extern "C" {
// The canvas#screen made its device-pixel size; false when the page has none.
int floor_start(int* width, int* height);
void floor_paint(const std::uint32_t* pixels, int width, int height);
}

int main() {
  int width = 0;
  int height = 0;
  if (!floor_start(&width, &height)) return 1;
  // Dark blue, R G B A in memory order, as the canvas stores pixels.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF800000u);
  floor_paint(pixels.data(), width, height);
  return 0;
}
