// How the frame cycle takes a learner's reply to a frame, decided in one
// place and nowhere else.
#pragma once

#include <string_view>

#include "content/reader/frame_record.h"

namespace quindora {

enum class Judgement {
  Empty,      // nothing typed: asked again, nothing counted
  Quit,       // A or F: the score panel opens
  Wrong,      // neither the answer nor the alternate
  Alternate,  // the alternate: accepted, and the technical term named
  Right,      // the answer
};

// Judges `reply` as typed against `record`. Case carries no meaning, accents
// and spaces do. The tests run in this order and the first that holds
// decides, so a reply equal to both the answer and the alternate is an
// alternate one.
Judgement judgeReply(std::string_view reply, const FrameRecord& record);

}  // namespace quindora
