// The tutor: one loop over steps, from the title screens to the score panel
// and round again on restart. Each step does its work and names the next;
// none calls another, so restarts never deepen the stack.
#pragma once

#include "console/console.h"
#include "content/reader/frame_table.h"
#include "tutor/layout.h"
#include "tutor/tutor_state.h"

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
  Tutor(Console& console, FrameTable& table) : console(console), table(table) {}

  Console& console;
  FrameTable& table;
  RunProgress progress;
  FrameScratch frame;
  Step next = Step::ShowCredits;
  // The ENTER prompt's two highlight colours, exchanged after each use.
  int highlight = layout::enter_prompt::kFirstHighlight;
  int otherHighlight = layout::enter_prompt::kSecondHighlight;
};

// The program's task: runs the tutor until the learner quits (the console
// then ends the program). It never returns.
Task<void> runTutor(Console& console, FrameTable& table);

// One step of the loop, for tests that drive it.
Task<void> runStep(Tutor& tutor);

// The program line that a run-time error in a step reports.
int errorLineOf(Step step);

}  // namespace quindora
