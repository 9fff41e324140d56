// What the tutor tells of its run, for whoever keeps a record of it or
// guides the learner around the screen (a learning platform's record, the
// browser page's title). It knows nothing of them; with no observer the
// tutor runs exactly as without. Each call comes as the thing happens, and
// every text it carries is UTF-8.
#pragma once

#include <string_view>

#include "console/program_end.h"

namespace quindora {

// Where the program waits: the credits, "Tecle ENTER", the start number, a
// reply, the score panel, or "Hit any key to return to system".
enum class TutorPhase { Credits, EnterPrompt, StartSelection, Reply, ScorePanel, LastKey };

enum class Verdict { Right, Alternate, Wrong };

class TutorObserver {
 public:
  virtual ~TutorObserver() = default;
  // The program now waits in another phase than before.
  virtual void phaseEntered(TutorPhase phase) = 0;
  // A course run starts at this main frame (1 to the course's last).
  virtual void runStarted(int startFrame) = 0;
  // A frame is asked (its label as shown, "01- ", "06a "): once a record
  // taken, not again after a wrong or empty reply.
  virtual void frameAsked(std::string_view label) = 0;
  // A reply is judged: the reply as typed (before upper-casing), and
  // the seconds from its prompt to its Enter. An empty reply and A or F
  // are not judged.
  virtual void replyJudged(std::string_view label, std::string_view reply, Verdict verdict, double seconds) = 0;
  // The score panel opens with its two counts; `closingReached` after the
  // course's last frame.
  virtual void panelOpened(int framesPassed, int wrongReplies, bool closingReached) = 0;
  // R on the panel: everything begins again.
  virtual void restarted() = 0;
  // The program has ended, and why.
  virtual void ended(EndReason reason) = 0;
};

}  // namespace quindora
