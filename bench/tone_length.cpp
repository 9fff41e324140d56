// quindora-bench-tone: how long the window's tones sound. Opens the window
// backend on the display with SDL's dummy sound device, plays COUNT tones of
// two ticks (2 x 33/582.6 s = 113.3 ms) one after another, and prints the
// median time from each start until toneSounding() turns false, in ms.
//   quindora-bench-tone COUNT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/window/sdl_backend.h"

int main(int argc, char** argv) {
  const int count = argc == 2 ? std::atoi(argv[1]) : 0;
  if (count < 1) {
    std::fprintf(stderr, "usage: quindora-bench-tone COUNT\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<quindora::SdlBackend> backend = quindora::SdlBackend::open(error);
  if (!backend || !backend->hasSound()) {
    std::fprintf(stderr, "quindora-bench-tone: no window with sound: %s\n", error.c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> lengths;
  for (int i = 0; i < count; ++i) {
    const Clock::time_point start = Clock::now();
    backend->startTone(800, 2);
    while (backend->toneSounding()) backend->sleepSlice();
    lengths.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  backend->shutdown();
  std::sort(lengths.begin(), lengths.end());
  std::printf("%.1f\n", lengths[lengths.size() / 2]);
  return 0;
}
