// What the terminal shows instead of the screen while it is smaller than the
// screen: a request for a larger window, in Portuguese and in English.
#pragma once

#include <string>
#include <vector>

namespace quindora {

// The lines of the notice for a screen of `needColumns` x `needRows` on a
// terminal of `columns` x `rows`; `utf8` when the locale can show "×".
std::vector<std::wstring> sizeNotice(int needColumns, int needRows, int columns, int rows, bool utf8);

}  // namespace quindora
