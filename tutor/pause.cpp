#include "tutor/pause.h"

namespace quindora {

Task<void> pause(Console& console, double seconds) {
  const double start = console.clockSeconds();
  for (;;) {
    double elapsed = console.clockSeconds() - start;
    // The clock returns to 0 at midnight.
    if (elapsed < 0) elapsed += Console::kSecondsPerDay;
    if (elapsed >= seconds) co_return;
    console.checkBreak();
    co_await console.waitSlice();
  }
}

}  // namespace quindora
