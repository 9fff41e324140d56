// quindora-bench-repaint REPEATS: times the window's full repaint at the
// X display's full size, as the tutor does it in full screen: the bars
// and the whole 640x480 picture scaled into the window's surface
// (drawWholeOutput, the call the window backend makes), not the X
// server's work of showing it. Beside it, as a floor, the surface filled
// with one colour (SDL_FillRect): the least a full repaint writes.
// Prints "REPAINT_MS FILL_MS WIDTHxHEIGHT", medians of REPEATS.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "console/palette.h"
#include "backends/scaler/scaler.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUps = 20;

int fail(const char* what) {
  std::fprintf(stderr, "quindora-bench-repaint: %s: %s\n", what, SDL_GetError());
  SDL_Quit();
  return 2;
}

template <class Work>
double medianMilliseconds(int repeats, Work work) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc == 2 ? std::atoi(argv[1]) : 0;
  if (repeats <= 0) {
    std::fprintf(stderr, "usage: quindora-bench-repaint REPEATS\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("no display");
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(0, &display) != 0) return fail("no display size");
  SDL_Window* window = SDL_CreateWindow("quindora-bench-repaint", 0, 0, display.w, display.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("no window");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return fail("no window surface");
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss) {
    std::fprintf(stderr, "quindora-bench-repaint: the window's pixels are not 8-bit RGB (%s)\n",
                 SDL_GetPixelFormatName(f->format));
    SDL_Quit();
    return 2;
  }

  quindora::PackedPalette palette{};
  for (int k = 0; k < 16; ++k) {
    const quindora::Rgb c = quindora::paletteColour(k);
    palette[static_cast<std::size_t>(k)] = SDL_MapRGB(f, c.r, c.g, c.b);
  }
  // Every pixel apart from its neighbours: the most blending there can be.
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(quindora::kPictureWidth) * quindora::kPictureHeight);
  std::mt19937 rng(1);
  for (auto& p : picture) p = static_cast<std::uint8_t>(rng() % 16);

  const quindora::ScaleLayout layout(surface->w, surface->h, quindora::kPictureWidth, quindora::kPictureHeight);
  const quindora::IndexedImage image{picture.data(), quindora::kPictureWidth, {}};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return fail("cannot lock the surface");
  const quindora::PixelTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4};
  // The first touch of the window's memory is the operating system's work,
  // once per window surface, and the first few repaints run while the core
  // wakes up: outside the figure, which is the repaint's own.
  for (int i = 0; i < kWarmUps; ++i) quindora::drawWholeOutput(layout, image, palette, target);
  const double repaint = medianMilliseconds(repeats, [&] { quindora::drawWholeOutput(layout, image, palette, target); });
  const double fill = medianMilliseconds(repeats, [&] { SDL_FillRect(surface, nullptr, palette[1]); });
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  std::printf("%.2f %.2f %dx%d\n", repaint, fill, surface->w, surface->h);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
