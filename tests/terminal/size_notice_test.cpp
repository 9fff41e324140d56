// The notice a terminal smaller than the screen shows.
#include "backends/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace quindora {
namespace {

// The first pair is the size needed, the second the size there; only the Portuguese line names
// both.
TEST(SizeNotice, NamesTheSizeNeededAndTheSizeThere) {
  EXPECT_EQ(sizeNotice(80, 30, 70, 20, true),
            (std::vector<std::wstring>{L"Aumente o terminal para 80\u00D730 (agora 70\u00D720).",
                                       L"Please enlarge the terminal to 80\u00D730."}));
  // Width 132 is ample, yet the row still asks for 80x25. False writes a plain x for U+00D7.
  EXPECT_EQ(sizeNotice(80, 25, 132, 24, false),
            (std::vector<std::wstring>{L"Aumente o terminal para 80x25 (agora 132x24).",
                                       L"Please enlarge the terminal to 80x25."}));
}

}  // namespace
}  // namespace quindora
