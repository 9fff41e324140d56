// A locale category switched for the length of a test, then put back. The
// test locales are generated into the build tree (LOCPATH names it), so the
// machine needs none installed.
#pragma once

#include <clocale>
#include <string>

namespace quindora::test {

class LocaleForTest {
 public:
  LocaleForTest(int category, const char* name) : category_(category) {
    const char* before = std::setlocale(category, nullptr);
    before_ = before ? before : "C";
    active_ = std::setlocale(category, name) != nullptr;
  }
  ~LocaleForTest() { std::setlocale(category_, before_.c_str()); }
  LocaleForTest(const LocaleForTest&) = delete;
  LocaleForTest& operator=(const LocaleForTest&) = delete;

  bool active() const { return active_; }

 private:
  int category_;
  std::string before_;
  bool active_ = false;
};

}  // namespace quindora::test
