#include "backends/window/quiet_alsa.h"

#include <dlfcn.h>

namespace quindora {
namespace {

// The shape of libasound's error handler and of the call that installs it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaDiagnostics() {
  // SDL loads the same library by the same name later and gets this copy,
  // handler included; it stays loaded for the whole run.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!library) return;
  auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&ignoreAlsaMessage);
}

}  // namespace quindora
