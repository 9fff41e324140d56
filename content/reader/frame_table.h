// The course read like a tape: records are parsed from the stored text one
// at a time, at the read position, and handed out in order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/runtime_error.h"
#include "content/reader/frame_record.h"

namespace quindora {

// Reads a stored form of comma-separated items on lines, four items a
// record. A malformed item reports SyntaxError and a read with no item left
// reports OutOfData, both through `errors`, which may return: a record
// read with an error is then of no use (the console halts the program).
class FrameTable {
 public:
  // Keeps its own copy of the text; `errors` must outlive the table.
  FrameTable(std::string_view storedForm, FatalErrorSink& errors);

  // The record at the read position; the position moves past it.
  FrameRecord nextRecord();

  // Back to the first record.
  void rewind();

 private:
  std::string readItem();
  void skipBlanks();
  bool atLineEnd() const;
  void passLineEnd();

  std::string data_;
  FatalErrorSink* errors_;
  std::size_t position_ = 0;
};

// The whole number a label begins with, after leading blanks (space, tab,
// line feed, carriage return); 0 when no digit follows.
double labelNumber(std::string_view label);

}  // namespace quindora
