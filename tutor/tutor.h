// The tutor: one loop over steps, from the title screens to the score panel
// and round again on restart. Each step does its work and names the next;
// none calls another, so restarts never deepen the stack.
#pragma once

#include "console/console.h"
#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tutor/layout.h"
#include "tutor/tutor_observer.h"
#include "tutor/tutor_state.h"

#include <optional>

namespace quindora {

enum class Step {
  ShowCredits,
  ShowEnterPrompt,
  AwaitEnter,
  AskStartNumber,
  ShowInstructions,
  SeekStartFrame,
  NextFrame,
  ShowFrame,
  AskAnswer,
  RightReply,
  AlternateReply,
  WrongReply,
  FinishCourse,
  OpenScorePanel,
  AwaitPanelKey,
  Restart,
};

struct Tutor {
  // `course` must outlive the tutor.
  Tutor(Console& console, const Course& course, TutorObserver* observer = nullptr)
      : console(console), course(course), table(course.frameTable, console), observer(observer) {}

  // Tells the observer, when there is one, that the program waits in
  // `phase`, if it did not already.
  void enterPhase(TutorPhase phase) {
    if (listening() && phase != phase_) observer->phaseEntered(phase);
    phase_ = phase;
  }

  // The observer, while the program may go on: a program its console has
  // halted (a report up, or the end) tells it nothing more.
  TutorObserver* listening() const { return console.halted() ? nullptr : observer; }

  Console& console;
  const Course& course;
  FrameTable table;  // the course's frames, read like a tape
  TutorObserver* observer;  // none: the tutor tells nobody
  RunProgress progress;
  FrameScratch frame;
  Step next = Step::ShowCredits;
  // The ENTER prompt's two highlight colours, exchanged after each use.
  int highlight = layout::enter_prompt::kFirstHighlight;
  int otherHighlight = layout::enter_prompt::kSecondHighlight;

 private:
  std::optional<TutorPhase> phase_;
};

// The program's task: runs the tutor over `course` until the learner quits
// or its console halts it otherwise, and returns then, the console halted.
Task<void> runTutor(Console& console, const Course& course, TutorObserver* observer = nullptr);

// One step of the loop, for tests that drive it.
Task<void> runStep(Tutor& tutor);

// The program line that a run-time error in a step reports.
int errorLineOf(Step step);

}  // namespace quindora
