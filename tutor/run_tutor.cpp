// The loop over the tutor's steps, and the restart that begins it again.
#include "tutor/phases.h"
#include "tutor/tutor.h"

namespace quindora {

void restartTutor(Tutor& tutor) {
  tutor.progress = RunProgress{};
  tutor.frame = FrameScratch{};
  tutor.table.rewind();
  // Whatever was under way is left for good: the loop simply goes on here.
  tutor.next = Step::ShowCredits;
}

int errorLineOf(Step step) {
  switch (step) {
    case Step::ShowCredits:
    case Step::ShowEnterPrompt:
    case Step::AwaitEnter:
    case Step::AskStartNumber:
    case Step::ShowInstructions:
    case Step::SeekStartFrame:
      return 1;
    case Step::NextFrame:
      return 80;
    case Step::ShowFrame:
    case Step::FinishCourse:
      return 90;
    case Step::AskAnswer:
    case Step::RightReply:
    case Step::AlternateReply:
    case Step::WrongReply:
    case Step::OpenScorePanel:
    case Step::AwaitPanelKey:
    case Step::Restart:
      return 100;
  }
  return 1;
}

void runStep(Tutor& tutor) {
  switch (tutor.next) {
    case Step::ShowCredits: return showCredits(tutor);
    case Step::ShowEnterPrompt: return showEnterPrompt(tutor);
    case Step::AwaitEnter: return awaitEnter(tutor);
    case Step::AskStartNumber: return askStartNumber(tutor);
    case Step::ShowInstructions: return showInstructions(tutor);
    case Step::SeekStartFrame: return seekStartFrame(tutor);
    case Step::NextFrame: return nextFrame(tutor);
    case Step::ShowFrame: return showFrame(tutor);
    case Step::AskAnswer: return askAnswer(tutor);
    case Step::RightReply: return rightReply(tutor);
    case Step::AlternateReply: return alternateReply(tutor);
    case Step::WrongReply: return wrongReply(tutor);
    case Step::FinishCourse: return finishCourse(tutor);
    case Step::OpenScorePanel: return openScorePanel(tutor);
    case Step::AwaitPanelKey: return awaitPanelKey(tutor);
    case Step::Restart: return restartTutor(tutor);
  }
}

void runTutor(Console& console, FrameTable& table) {
  Tutor tutor(console, table);
  for (;;) {
    console.setErrorLine(errorLineOf(tutor.next));
    console.checkBreak();
    runStep(tutor);
  }
}

}  // namespace quindora
