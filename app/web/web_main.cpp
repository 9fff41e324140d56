// The tutor in a web browser: the same program on the page's canvas,
// keyboard and speaker (backends/browser).
#include <cstdio>
#include <memory>
#include <string>

#include "app/tutor_program.h"
#include "backends/browser/browser.h"

int main() {
  const quindora::BackendCandidate candidates[] = {quindora::browserCandidate()};
  std::unique_ptr<quindora::Backend> backend =
      quindora::chooseBackend(candidates, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  if (!backend) return 1;
  return quindora::runTutorProgram(*backend).status;
}
