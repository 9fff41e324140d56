// quindora-bench-floor: the least an SDL2 program can do to show the
// tutor's window, as the benchmarks' yardstick. It opens a window of the
// same size and flags, presents one frame through the window surface with
// framebuffer acceleration off, and sleeps on the event queue until closed.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backends/scaler/scaler.h"

namespace {

// Fills the window with one colour and shows it. The colour is not black,
// so that a watcher of the screen can tell the frame has landed.
void presentFrame(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x00, 0x00, 0xAA));
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The tutor's class name, so that the same search finds either window
  // (SDL 2 takes it from the environment on X11).
  setenv("SDL_VIDEO_X11_WMCLASS", "quindora", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "quindora-bench-floor: %s\n", SDL_GetError());
    return 1;
  }
  // The tutor's size: the picture at the largest whole factor that fits.
  using quindora::kPictureHeight;
  using quindora::kPictureWidth;
  SDL_Rect usable{0, 0, kPictureWidth, kPictureHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kPictureWidth, kPictureHeight};
  const int factor = quindora::wholeFactor(usable.w, usable.h);
  SDL_Window* window = SDL_CreateWindow("quindora-bench-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kPictureWidth * factor, kPictureHeight * factor,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "quindora-bench-floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  presentFrame(window);

  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      presentFrame(window);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
