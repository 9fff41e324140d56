// A test that cannot run for want of a tool or a locale fails in CI
// (CI=true), naming the package to install, and is skipped elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace quindora::test {

inline bool inContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace quindora::test

// QUINDORA_NEEDS(condition, what, package): in a test body; returns from it
// (failed in CI, skipped elsewhere) when the condition does not hold.
#define QUINDORA_NEEDS(condition, what, package)                                       \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      if (::quindora::test::inContinuousIntegration()) {                               \
        FAIL() << (what) << " is missing: install the Debian package " << (package);   \
      }                                                                                \
      GTEST_SKIP() << (what) << " is missing (Debian package " << (package) << ")";    \
    }                                                                                  \
  } while (false)
