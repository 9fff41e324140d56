// The console's cursor and box calls, which take numbers, given a cell or
// one of the layout's boxes.
#pragma once

#include "console/console.h"
#include "tutor/layout.h"

namespace quindora {

inline void moveTo(Console& console, Cell cell) { console.moveCursor(cell.row, cell.column); }

inline void drawBox(Console& console, const layout::Box& box) {
  console.drawBox(box.x1, box.y1, box.x2, box.y2, box.colour);
}

inline void fillBox(Console& console, const layout::Box& box) {
  console.fillBox(box.x1, box.y1, box.x2, box.y2, box.colour);
}

}  // namespace quindora
