// What the app's tests record of a run: the tutor's word to its observer,
// one line an event, and the text of every screen the headless backend shot.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "console/row_text.h"
#include "tutor/tutor_observer.h"

namespace quindora::test {

// Turns a run into plain strings, so that a test can compare the whole of it with a list of
// expected ones. Each call from the tutor appends one entry to events, which keeps the entries in
// the order of the calls. Screens does the same for shots, one string a shot, and ignores beeps
// and tones.
class EventLog final : public TutorObserver {
 public:
  void phaseEntered(TutorPhase phase) override {
    // Indexed by the enumerator's value: the names must follow the order of TutorPhase, and a
    // phase without a name here would read past the array.
    static const char* const names[] = {"credits", "enter", "start", "reply", "panel", "last key"};
    events.push_back(std::string("phase ") + names[static_cast<int>(phase)]);
  }
  void runStarted(int startFrame) override { events.push_back("run " + std::to_string(startFrame)); }
  void frameAsked(std::string_view label) override { events.push_back("asked " + std::string(label)); }
  void replyJudged(std::string_view label, std::string_view reply, Verdict verdict, double seconds) override {
    static const char* const names[] = {"right", "alternate", "wrong"};
    char time[16];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    events.push_back("judged " + std::string(label) + "[" + std::string(reply) + "] " +
                     names[static_cast<int>(verdict)] + " " + time);
  }
  void panelOpened(int passed, int wrong, bool closingReached) override {
    events.push_back("panel " + std::to_string(passed) + " " + std::to_string(wrong) + (closingReached ? " closing" : ""));
  }
  void restarted() override { events.push_back("restarted"); }
  void ended(EndReason reason) override {
    static const char* const names[] = {"quit", "break", "run-time error", "closed", "script ended", "internal error"};
    events.push_back(std::string("ended ") + names[static_cast<int>(reason)]);
  }
  std::vector<std::string> events;
};

struct Screens final : HeadlessObserver {
  void onShot(const ScreenModel& screen, double) override {
    std::string text;
    // Screen rows count from 1. Every row ends in a newline, blank ones too, so a row keeps its
    // line number within the shot.
    for (int row = 1; row <= screen.rows(); ++row) text += rowText(screen, row) + "\n";
    shots.push_back(text);
  }
  void onBeep() override {}
  void onTone(double, double) override {}
  std::vector<std::string> shots;
};

}  // namespace quindora::test
