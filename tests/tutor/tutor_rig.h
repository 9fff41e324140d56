// The tutor driven step by step on a scripted console, over the built-in
// course or one a test makes.
#pragma once

#include <string>

#include "content/course.h"
#include "tests/support/scripted_console.h"
#include "tutor/tutor.h"

namespace quindora::test {

// The keys of the title screens, then a start number.
inline std::string startAt(const std::string& number) { return "x{Enter}" + number + "{Enter}"; }

struct TutorRig {
  explicit TutorRig(const std::string& keys, const Course& course = builtInCourse())
      : rig(keys), tutor(rig.console, course) {}

  // Runs steps until `step` is next; false if the program ended first.
  bool runUntil(Step step, int limit = 100000) {
    bool reached = false;
    rig.run([&](Console&) -> Task<void> {
      while (tutor.next != step && !rig.console.halted() && limit-- > 0) {
        rig.console.checkBreak();
        co_await runStep(tutor);
      }
      reached = tutor.next == step;
    });
    return reached;
  }
  // Runs the step that is next, whole.
  void step() {
    rig.run([&](Console&) -> Task<void> { co_await runStep(tutor); });
  }

  ScriptedConsole rig;
  Tutor tutor;
};

}  // namespace quindora::test
