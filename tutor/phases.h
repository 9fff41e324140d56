// The steps of each phase. Every step ends by setting `tutor.next`.
#pragma once

#include "tutor/tutor.h"

namespace quindora {

// Title screens
void showCredits(Tutor& tutor);
void showEnterPrompt(Tutor& tutor);
void awaitEnter(Tutor& tutor);

// Start selection and instructions
void askStartNumber(Tutor& tutor);
void showInstructions(Tutor& tutor);
void seekStartFrame(Tutor& tutor);

// Frame cycle
void nextFrame(Tutor& tutor);
void showFrame(Tutor& tutor);
void askAnswer(Tutor& tutor);
void rightReply(Tutor& tutor);
void alternateReply(Tutor& tutor);
void wrongReply(Tutor& tutor);

// Course end and score panel
void finishCourse(Tutor& tutor);
void openScorePanel(Tutor& tutor);
void awaitPanelKey(Tutor& tutor);

// Course flow
void restartTutor(Tutor& tutor);

}  // namespace quindora
