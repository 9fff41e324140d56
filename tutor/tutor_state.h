// The tutor's mutable values, in two records: what the run has come to,
// kept from step to step and phase to phase; and the scratch of the frame
// being asked, which only the frame cycle uses and which a new frame starts
// without. A restart sets both back to zeros and empty strings.
#pragma once

#include <cstdint>
#include <string>

#include "content/reader/frame_record.h"

namespace quindora {

struct RunProgress {
  std::int16_t questionCount = 0;  // records taken from the table this run
  std::int16_t errorCount = 0;     // wrong replies this run
  std::int16_t seekCount = 0;      // records read while seeking the start frame
  float startNumber = 0.0f;        // the frame the learner asked to start at
  std::int16_t viewportBottom = 0;
  // The record being asked. Also the seek's position before the first frame,
  // and the closing record at the course end, so it outlives a frame.
  FrameRecord current;
  std::string lastKey;       // last key read on the title screens or the score panel
  std::string closingLine1;  // end-of-course advice
  std::string closingLine2;
};

// Every field is written before it is read within one frame: textRows when
// the record is taken, reply and answerRow by each reading of the reply,
// messageRow by each rejection. A frame asked again after a wrong reply
// keeps its textRows.
struct FrameScratch {
  std::int16_t textRows = 0;    // rows the current text is taken to fill
  std::string reply;            // the learner's line, upper-cased
  std::int16_t answerRow = 0;   // cursor row right after the reply was read
  std::int16_t messageRow = 0;  // row of the rejection
  bool told = false;            // the observer was told the frame is asked
};

}  // namespace quindora
