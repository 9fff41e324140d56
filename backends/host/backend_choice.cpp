/*
 * Tries the candidates one after another, keeping every reason for the closing line and the latest
 * failure for the takeover line.
 */
#include "backends/host/backend_choice.h"

namespace quindora {

std::unique_ptr<Backend> chooseBackend(std::span<const BackendCandidate> candidates,
                                       const std::function<std::string(const std::string& reasons)>& noneOpened,
                                       const std::function<void(const std::string& line)>& say) {
  std::string reasons;
  std::string failed;  // the last device that was there and did not open
  for (const BackendCandidate& candidate : candidates) {
    std::string reason;
    if (std::optional<std::string> absent = candidate.absence()) {
      reason = *absent;
    } else {
      // An absent candidate leaves failed untouched: if the first fails and the second is absent,
      // the third still gives the first's reason.
      if (!failed.empty()) say("quindora: " + candidate.takingOver(failed));
      if (std::unique_ptr<Backend> backend = candidate.open(reason)) return backend;
      failed = reason;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  // With no candidates at all, reasons is empty here.
  say("quindora: " + noneOpened(reasons));
  return nullptr;
}

}  // namespace quindora
