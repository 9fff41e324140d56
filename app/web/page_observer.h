// The tutor's observer in the browser edition: each event becomes a DOM
// event, `quindora` on the document, whose detail tells it (page_events.js),
// for the page's own scripts: a learning platform's record, the page's
// guidance and title, the ended page's counts.
#pragma once

#include "content/course_file/course_file.h"
#include "tutor/tutor_observer.h"

namespace quindora {

class PageObserver final : public TutorObserver {
 public:
  void phaseEntered(TutorPhase phase) override;
  void runStarted(int startFrame) override;
  void frameAsked(std::string_view label) override;
  void replyJudged(std::string_view label, std::string_view reply, Verdict verdict, double seconds) override;
  void panelOpened(int framesPassed, int wrongReplies, bool closingReached) override;
  void restarted() override;
  void ended(EndReason reason) override;

  // What the course file reader found in the page's course, before a run:
  //   {type: 'course', sound, title, problems: [{line, column, message, warning}]}
  void courseRead(const CourseReading& reading);
  // A course file over the reader's limit, refused unread:
  //   {type: 'course', sound: false, tooLarge: true, problems: []}
  void courseTooLarge();
};

}  // namespace quindora
