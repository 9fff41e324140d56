// The steps of each phase. Every step ends by setting `tutor.next`; a step
// that waits (for a key, a line, a pause) is a task.
#pragma once

#include "tutor/tutor.h"

namespace quindora {

// Title screens
Task<void> showCredits(Tutor& tutor);
void showEnterPrompt(Tutor& tutor);
Task<void> awaitEnter(Tutor& tutor);

// Start selection and instructions
Task<void> askStartNumber(Tutor& tutor);
void showInstructions(Tutor& tutor);
void seekStartFrame(Tutor& tutor);

// Frame cycle
void nextFrame(Tutor& tutor);
void showFrame(Tutor& tutor);
Task<void> askAnswer(Tutor& tutor);
void rightReply(Tutor& tutor);
void alternateReply(Tutor& tutor);
Task<void> wrongReply(Tutor& tutor);

// Course end and score panel
Task<void> finishCourse(Tutor& tutor);
void openScorePanel(Tutor& tutor);
Task<void> awaitPanelKey(Tutor& tutor);

// Course flow
void restartTutor(Tutor& tutor);

}  // namespace quindora
