// The tutor's one record of mutable values, shared by every phase.
#pragma once

#include <cstdint>
#include <string>

#include "content/reader/frame_record.h"

namespace quindora {

struct TutorState {
  std::int16_t questionCount = 0;  // records taken from the table this run
  std::int16_t errorCount = 0;     // wrong replies this run
  std::int16_t seekCount = 0;      // records read while seeking the start frame
  float startNumber = 0.0f;        // the frame the learner asked to start at
  std::int16_t viewportBottom = 0;
  FrameRecord current;             // the record being asked
  std::int16_t textRows = 0;       // rows the current text is taken to fill
  std::string reply;               // the learner's line, upper-cased
  std::int16_t answerRow = 0;      // cursor row right after the reply was read
  std::int16_t messageRow = 0;     // row of the rejection
  std::string lastKey;             // last key read on the title screens or the score panel
  std::string closingLine1;        // end-of-course advice
  std::string closingLine2;
};

}  // namespace quindora
