/*
 * Turns each tutor event into one JSON object and hands it to the page as text. Every observer
 * method builds a temporary Json, chains its fields in the order they should appear and ends with
 * raise, which closes the object and makes the call. The enum helpers supply the words used for
 * phases, verdicts and end reasons. Nothing is kept between events, so the methods put no order on
 * their calls.
 */
#include "app/web/page_observer.h"

#include <string>

#include "app/web/json_number.h"

extern "C" {
// Raises the document's `quindora` event whose detail is this JSON object
// (page_events.js).
void quindora_page_event(const char* json);
}

namespace quindora {
namespace {

// The words are data the page receives, not the enumerator names: EnterPrompt goes out as "enter".
// A value outside the enumerators gives an empty string, so the field is still present.
const char* phaseName(TutorPhase phase) {
  switch (phase) {
    case TutorPhase::Credits: return "credits";
    case TutorPhase::EnterPrompt: return "enter";
    case TutorPhase::StartSelection: return "start";
    case TutorPhase::Reply: return "reply";
    case TutorPhase::ScorePanel: return "panel";
    case TutorPhase::LastKey: return "lastKey";
  }
  return "";
}

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right: return "right";
    case Verdict::Alternate: return "alternate";
    case Verdict::Wrong: return "wrong";
  }
  return "";
}

const char* reasonName(EndReason reason) {
  switch (reason) {
    case EndReason::Quit: return "quit";
    case EndReason::Break: return "break";
    case EndReason::RuntimeError: return "runtimeError";
    case EndReason::Closed: return "closed";
    case EndReason::ScriptEnded: return "scriptEnded";
    case EndReason::InternalError: return "internalError";
  }
  return "";
}

// A JSON object, field by field; strings are UTF-8, escaped as JSON asks.
class Json {
 public:
  // The type is written without a comma because it is the first field; whatever follows sees a
  // longer text and gets one.
  explicit Json(const char* type) { text_ = "{\"type\":" + quoted(type); }
  // An object without a type.
  Json() : text_("{") {}
  // (Without it a C string would take the bool overload.)
  Json& field(const char* name, const char* value) { return field(name, std::string_view(value)); }
  Json& field(const char* name, std::string_view value) {
    text_ += comma() + quoted(name) + ":" + quoted(value);
    return *this;
  }
  // Integers must be cast to double by the caller: an int converts equally well to double and to
  // bool, so the call would be ambiguous.
  Json& field(const char* name, double value) {
    text_ += comma() + quoted(name) + ":" + fixedThree(value);
    return *this;
  }
  Json& field(const char* name, bool value) {
    text_ += comma() + quoted(name) + (value ? ":true" : ":false");
    return *this;
  }
  // A field whose value is JSON already (an array of objects).
  Json& json(const char* name, const std::string& value) {
    // The value goes in unquoted and unescaped, so it must already be complete, valid JSON.
    text_ += comma() + quoted(name) + ":" + value;
    return *this;
  }
  // The brace is added to a copy, leaving text_ open for more fields.
  std::string object() const { return text_ + "}"; }
  // The text is a temporary, so the pointer is good only until the call returns.
  void raise() { quindora_page_event(object().c_str()); }

 private:
  static std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        // The quote or backslash follows its own backslash: a"b becomes a\"b.
        out += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would be negative, count as
        // below 0x20 and be escaped, breaking the character.
        out += jsonEscape(static_cast<unsigned char>(c));
      } else {
        out += c;
      }
    }
    return out + "\"";
  }
  // A lone "{" has size 1 and needs no comma; anything longer already holds a field.
  std::string comma() const { return text_.size() > 1 ? "," : ""; }
  std::string text_;
};

}  // namespace

void PageObserver::phaseEntered(TutorPhase phase) { Json("phase").field("phase", phaseName(phase)).raise(); }

void PageObserver::runStarted(int startFrame) {
  Json("run").field("startFrame", static_cast<double>(startFrame)).raise();
}

void PageObserver::frameAsked(std::string_view label) { Json("asked").field("label", label).raise(); }

void PageObserver::replyJudged(std::string_view label, std::string_view reply, Verdict verdict, double seconds) {
  Json("judged").field("label", label).field("reply", reply).field("verdict", verdictName(verdict))
      .field("seconds", seconds).raise();
}

void PageObserver::panelOpened(int framesPassed, int wrongReplies, bool closingReached) {
  Json("panel").field("framesPassed", static_cast<double>(framesPassed))
      .field("wrongReplies", static_cast<double>(wrongReplies)).field("closingReached", closingReached).raise();
}

void PageObserver::restarted() { Json("restart").raise(); }

void PageObserver::ended(EndReason reason) { Json("ended").field("reason", reasonName(reason)).raise(); }

void PageObserver::courseRead(const CourseReading& reading) {
  std::string problems = "[";
  for (const CourseProblem& problem : reading.problems) {
    // The opening bracket counts as one character, so the first problem gets no comma and each
    // later one does. With no problems the result is "[]".
    if (problems.size() > 1) problems += ",";
    problems += Json()
                    .field("line", static_cast<double>(problem.line))
                    .field("column", static_cast<double>(problem.column))
                    .field("message", std::string_view(problem.message))
                    .field("warning", problem.warning)
                    .object();
  }
  // Whether the course is sound depends on the reader having produced one, not on the list being
  // empty.
  Json("course").field("sound", reading.course.has_value()).field("title", std::string_view(reading.title))
      .json("problems", problems + "]").raise();
}

void PageObserver::courseTooLarge() {
  Json("course").field("sound", false).field("tooLarge", true).json("problems", "[]").raise();
}

}  // namespace quindora
