// Which backend the program runs on, and why. Each candidate, in order of
// preference, says whether its device is there and opens it; the first
// that opens is used. A device that is there but fails to open is named in
// one line when the next one takes over (said before that one takes over
// the terminal, so that it is there again at the end); when none opens, one
// line gives every reason. Each line is a whole sentence the caller words
// (in the user's language): the chooser only fills in the reasons.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/backend.h"

namespace quindora {

struct BackendCandidate {
  // The line said when this backend takes over from one whose device was
  // there and did not open, given that one's reason ("...; using the terminal").
  std::function<std::string(const std::string& failure)> takingOver;
  // Why there is no device to open (one line), or nullopt when there is
  // one. Only looks: takes nothing over.
  std::function<std::optional<std::string>()> absence;
  // The backend on its device, or nullptr with a one-line reason.
  std::function<std::unique_ptr<Backend>(std::string& error)> open;
};

// The first candidate that opens, or nullptr when none does. `noneOpened`
// words the line for that, given every candidate's reason in order, joined
// by "; " ("neither a display nor a terminal is available: ..."). `say` is
// given each line to tell the user (without its newline), after "quindora: ".
std::unique_ptr<Backend> chooseBackend(std::span<const BackendCandidate> candidates,
                                       const std::function<std::string(const std::string& reasons)>& noneOpened,
                                       const std::function<void(const std::string& line)>& say);

}  // namespace quindora
