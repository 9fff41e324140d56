// The frame table's reader on random stored forms: records come out until
// Out of DATA, the only errors are Syntax error and Out of DATA, rewinding
// gives the first record again, and labelNumber reads any label.
//
// Input: the stored form.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/reader/frame_table.h"
#include "fuzz/invariant.h"
#include "fuzz/throwing_sink.h"

namespace quindora::fuzz {
namespace {

// The records before the first error, and that error.
struct Reading {
  std::vector<FrameRecord> records;
  RuntimeError error = RuntimeError::OutOfData;
};

Reading readAll(FrameTable& table, std::size_t size) {
  Reading reading;
  for (;;) {
    try {
      reading.records.push_back(table.nextRecord());
    } catch (const Raised& raised) {
      reading.error = raised.error;
      return reading;
    }
    // Every item takes at least one character of the text.
    require(reading.records.size() * 4 <= size, "a record uses up text");
  }
}

void requireItem(const std::string& item) {
  require(item.find('\n') == std::string::npos, "an item holds no line end");
}

void readTable(std::string_view stored) {
  ThrowingSink sink;
  FrameTable table(stored, sink);
  const Reading first = readAll(table, stored.size());
  require(first.error == RuntimeError::OutOfData || first.error == RuntimeError::SyntaxError,
          "the reader reports only Syntax error and Out of DATA");
  for (const FrameRecord& record : first.records) {
    for (const std::string* item : {&record.label, &record.text, &record.answer, &record.alternateAnswer}) requireItem(*item);
  }
  if (first.error == RuntimeError::OutOfData) {
    bool again = false;
    try {
      table.nextRecord();
    } catch (const Raised& raised) {
      again = raised.error == RuntimeError::OutOfData;
    }
    require(again, "a table once out of data stays out of data");
  }

  table.rewind();
  const Reading second = readAll(table, stored.size());
  require(second.records == first.records && second.error == first.error, "a rewound table reads the same records");

  FrameTable other(stored, sink);
  table.rewind();
  if (!first.records.empty()) {
    require(table.nextRecord() == first.records.front(), "rewind gives the first record");
    require(other.nextRecord() == first.records.front(), "a second table gives the same first record");
  }
}

// The number the label begins with, for labels whose digits a double holds exactly.
void checkLabel(std::string_view label) {
  const double number = labelNumber(label);
  require(!std::isnan(number) && number >= 0, "a label's number is never negative or NaN");
  std::size_t i = label.find_first_not_of(" \t\n\r");
  if (i == std::string_view::npos) i = label.size();
  while (i < label.size() && label[i] == '0') ++i;
  std::uint64_t exact = 0;
  std::size_t digits = 0;
  for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i, ++digits) {
    if (digits < 15) exact = exact * 10 + static_cast<std::uint64_t>(label[i] - '0');
  }
  if (digits <= 15) {
    require(number == static_cast<double>(exact), "a label's number is its leading digits");
  } else {
    require(number >= 1e15, "a label of many digits is a large number");
  }
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora::fuzz;
  const std::string_view stored(reinterpret_cast<const char*>(data), size);
  readTable(stored);
  checkLabel(stored);
  // Labels as the reader hands them out: from each line.
  for (std::size_t start = 0; start < stored.size();) {
    const std::size_t end = std::min(stored.find('\n', start), stored.size());
    checkLabel(stored.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
