// Which backend the program runs on, and why. Each candidate, in order of
// preference, says whether its device is there and opens it; the first
// that opens is used. A device that is there but fails to open is named in
// one line when the next one takes over (said before that one takes over
// the terminal, so that it is there again at the end); when none opens, one
// line gives every reason.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/backend.h"

namespace quindora {

struct BackendCandidate {
  // The device, for "neither a display nor a terminal is available".
  std::string device;
  // The backend, for "...; using the terminal".
  std::string name;
  // Why there is no device to open (one line), or nullopt when there is
  // one. Only looks: takes nothing over.
  std::function<std::optional<std::string>()> absence;
  // The backend on its device, or nullptr with a one-line reason.
  std::function<std::unique_ptr<Backend>(std::string& error)> open;
};

// The first candidate that opens, or nullptr when none does. `say` is given
// each line to tell the user (without its newline).
std::unique_ptr<Backend> chooseBackend(std::span<const BackendCandidate> candidates,
                                       const std::function<void(const std::string& line)>& say);

}  // namespace quindora
