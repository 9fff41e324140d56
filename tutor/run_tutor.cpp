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
  if (TutorObserver* observer = tutor.listening()) observer->restarted();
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

Task<void> runStep(Tutor& tutor) {
  switch (tutor.next) {
    case Step::ShowCredits: co_return co_await showCredits(tutor);
    case Step::ShowEnterPrompt: co_return showEnterPrompt(tutor);
    case Step::AwaitEnter: co_return co_await awaitEnter(tutor);
    case Step::AskStartNumber: co_return co_await askStartNumber(tutor);
    case Step::ShowInstructions: co_return showInstructions(tutor);
    case Step::SeekStartFrame: co_return seekStartFrame(tutor);
    case Step::NextFrame: co_return nextFrame(tutor);
    case Step::ShowFrame: co_return showFrame(tutor);
    case Step::AskAnswer: co_return co_await askAnswer(tutor);
    case Step::RightReply: co_return rightReply(tutor);
    case Step::AlternateReply: co_return alternateReply(tutor);
    case Step::WrongReply: co_return co_await wrongReply(tutor);
    case Step::FinishCourse: co_return co_await finishCourse(tutor);
    case Step::OpenScorePanel: co_return openScorePanel(tutor);
    case Step::AwaitPanelKey: co_return co_await awaitPanelKey(tutor);
    case Step::Restart: co_return restartTutor(tutor);
  }
}

Task<void> runTutor(Console& console, const Course& course, TutorObserver* observer) {
  Tutor tutor(console, course, observer);
  // Halted (a report up, or the end), the tutor goes no further: its
  // driver ends it.
  while (!console.halted()) {
    console.setErrorLine(errorLineOf(tutor.next));
    console.checkBreak();
    // Each step's frame is gone once it has run: restarts never deepen
    // the program's frames.
    co_await runStep(tutor);
  }
}

}  // namespace quindora
