// Keys typed during the tutor's pauses are thrown away: a thousand of them,
// the dangerous ones among them (Enter, A, R, Esc), typed through the whole
// pause, must leave the screens exactly as when nothing was typed.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"
#include "tests/support/forwarding_backend.h"
#include "backends/headless/headless_backend.h"
#include "backends/headless/script_reader.h"
#include "console/program_end.h"
#include "console/program_driver.h"
#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tools/replay/output/screen_dump.h"
#include "tutor/tutor.h"

namespace quindora {
namespace {

class DumpRecorder final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel& screen, double clockSeconds) override {
    text += dumpScreen(screen, ++shots, clockSeconds);
  }
  void onBeep() override { text += "--- beep\n"; }
  void onTone(double hz, double ticks) override {
    text += "--- tone " + std::to_string(hz) + " " + std::to_string(ticks) + "\n";
  }
  std::string text;
  int shots = 0;
};

// The headless backend, with keys arriving while the program sleeps: the
// only sleeping it does is in its pauses.
class TypingInPauses final : public ForwardingBackend {
 public:
  TypingInPauses(HeadlessBackend& inner, int keysToType) : ForwardingBackend(inner), left_(keysToType) {}

  InputEvent waitEvent() override {
    if (auto e = pollEvent()) return *e;
    return input().waitEvent();
  }
  std::optional<InputEvent> pollEvent() override {
    if (typed_.empty()) return input().pollEvent();
    const InputEvent e = typed_.front();
    typed_.pop_front();
    return e;
  }
  void sleepSlice() override {
    // Enter, A, R, Esc, Backspace, letters, an accented letter, an editing key.
    static constexpr std::string_view kKeys = "a\rR\x1b\bxr\x82zA\r";
    for (int i = 0; i < 60 && left_ > 0; ++i, --left_, ++typed) {
      const std::uint8_t ch = static_cast<std::uint8_t>(kKeys[static_cast<std::size_t>(typed) % kKeys.size()]);
      typed_.push_back(typed % 97 == 0 ? InputEvent::of(keys::extended(keys::kHome)) : InputEvent::of(keys::character(ch)));
    }
  }

  int typed = 0;

 private:
  std::deque<InputEvent> typed_;
  int left_;
};

// The replay of `script` on the real tutor, `keys` typed during pauses.
std::string replay(std::string_view script, int keys, int* typed = nullptr) {
  ScriptReadResult read = readScript(script);
  EXPECT_TRUE(read.ok) << read.error;
  DumpRecorder recorder;
  HeadlessBackend headless(std::move(read.items), recorder);
  TypingInPauses backend(headless, keys);
  Console console(backend);
  const ProgramOutcome end = runBlocking(backend, console, runTutor(console, builtInCourse()));
  recorder.text += end.reason == EndReason::ScriptEnded ? "--- script ended\n" : "--- exit " + std::to_string(end.status) + "\n";
  if (typed) *typed = backend.typed;
  return recorder.text;
}

TEST(KeysDuringAPause, AreAllThrownAway) {
  struct Case {
    const char* name;
    const char* script;
  };
  for (const Case c : {
           // The rejection's 1.5 s, then the frame's next reply.
           Case{"rejection", "x{Enter}1{Enter}reflexo{Enter}reflexos{Enter}{shot}"},
           // The last frame's 5 s, then the score panel, where R or A would act.
           Case{"end of the course",
                "x{Enter}53{Enter}estimulo{Enter}resposta{Enter}intensidade{Enter}{shot}x{shot}R{shot}"},
       }) {
    SCOPED_TRACE(c.name);
    const std::string quiet = replay(c.script, 0);
    int typed = 0;
    const std::string typing = replay(c.script, 1000, &typed);
    EXPECT_EQ(typed, 1000);  // all of them within the pause
    EXPECT_EQ(typing, quiet);
    EXPECT_NE(quiet.find("--- shot"), std::string::npos);
  }
}

}  // namespace
}  // namespace quindora
