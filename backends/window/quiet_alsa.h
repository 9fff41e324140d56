// Keeps ALSA's own diagnostics off standard error: without a sound card the
// library prints a screenful while SDL looks for a device, and the program
// has its one warning line to say that instead.
#pragma once

namespace quindora {

// Harmless when ALSA is not installed. Call before SDL opens audio.
void silenceAlsaDiagnostics();

}  // namespace quindora
