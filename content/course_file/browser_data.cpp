/*
 * Turns a finished course into one JSON text by reading its stored frame table back record by
 * record. Each record adds an entry to the frame list and one to the label map in the same pass,
 * so the two agree on ids. A fault reported by the table gives up the whole text.
 */
#include "content/course_file/browser_data.h"

#include "console/codepage/codepage860.h"
#include "content/reader/frame_table.h"

namespace quindora {
namespace {

// The table reports a malformed record and returns (the program is built
// without exceptions); the record read is then of no use.
class FaultSink final : public FatalErrorSink {
 public:
  void fatalError(RuntimeError) override { faulted = true; }
  bool faulted = false;
};

}  // namespace

std::string jsonString(std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

// The id is the label's digits and letter: "01- " is 01, "06a " 06a.
std::optional<std::string> courseBrowserData(const CourseReading& reading) {
  if (!reading.course) return std::nullopt;
  FaultSink sink;
  std::string frames = "[";
  std::string labels = "{";
  FrameTable table(reading.course->frameTable, sink);
  // The record labelled with four spaces ends the table; it carries the closing message, which is
  // left out here.
  for (FrameRecord record = table.nextRecord(); record.label != "    "; record = table.nextRecord()) {
    if (sink.faulted) return std::nullopt;
    std::string id;
    for (const char c : record.label) {
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) id += c;
    }
    const std::string alternate = record.alternateAnswer == " " ? std::string() : record.alternateAnswer;
    if (frames.size() > 1) frames += ",\n  ";
    frames += "[" + jsonString(id) + ", " + jsonString(cp860ToUtf8(record.answer)) + ", " +
              jsonString(cp860ToUtf8(alternate)) + "]";
    if (labels.size() > 1) labels += ", ";
    labels += jsonString(cp860ToUtf8(record.label)) + ": " + jsonString(id);
  }
  // The fault may have come with the very record that ended the loop, so the check inside it is
  // not enough.
  if (sink.faulted) return std::nullopt;
  return "{\"title\": " + jsonString(reading.title) + ",\n \"frames\": " + frames + "],\n \"labels\": " + labels +
         "}}\n";
}

}  // namespace quindora
