/*
 * Parses the stored text into records of four items, moving one shared read position forward
 * through private helpers. A comma and a line end separate items alike, so a record may span
 * lines. Errors go to the sink, and parsing carries on if it returns.
 */
#include "content/reader/frame_table.h"

namespace quindora {
namespace {

bool isItemBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FrameTable::FrameTable(std::string_view storedForm, FatalErrorSink& errors)
    : data_(storedForm), errors_(&errors) {}

FrameRecord FrameTable::nextRecord() {
  FrameRecord record;
  record.label = readItem();
  record.text = readItem();
  record.answer = readItem();
  record.alternateAnswer = readItem();
  return record;
}

void FrameTable::rewind() { position_ = 0; }

void FrameTable::skipBlanks() {
  while (position_ < data_.size() && isItemBlank(data_[position_])) ++position_;
}

// A line end is LF, or CR directly followed by LF.
bool FrameTable::atLineEnd() const {
  if (position_ >= data_.size()) return false;
  if (data_[position_] == '\n') return true;
  return data_[position_] == '\r' && position_ + 1 < data_.size() &&
         data_[position_ + 1] == '\n';
}

// Call only when atLineEnd() holds: it reads the current byte unchecked.
void FrameTable::passLineEnd() { position_ += data_[position_] == '\r' ? 2 : 1; }

std::string FrameTable::readItem() {
  skipBlanks();
  if (position_ >= data_.size()) {
    // The position stays at the end, so later reads report this again until rewind().
    errors_->fatalError(RuntimeError::OutOfData);
    return {};
  }

  std::string value;
  if (data_[position_] == '"') {
    // Quoted: everything up to the closing quote, spaces included; an
    // unclosed quote ends at the line end.
    ++position_;
    while (position_ < data_.size() && data_[position_] != '"' && !atLineEnd()) {
      value += data_[position_++];
    }
    if (position_ < data_.size() && data_[position_] == '"') ++position_;
  } else {
    // On an empty line this stops at once, giving an empty item.
    while (position_ < data_.size() && data_[position_] != ',' && !atLineEnd()) {
      value += data_[position_++];
    }
    while (!value.empty() && isItemBlank(value.back())) value.pop_back();
  }

  skipBlanks();
  if (position_ >= data_.size()) return value;
  if (data_[position_] == ',') {
    ++position_;
  } else if (atLineEnd()) {
    passLineEnd();
  } else {
    // Reached only after a closing quote, as in "a"b; the position stays on b.
    errors_->fatalError(RuntimeError::SyntaxError);
  }
  return value;
}

// For "12-3" the number goes 1, then 1 * 10 + 2 = 12, and stops at the dash.
double labelNumber(std::string_view label) {
  std::size_t i = 0;
  while (i < label.size() &&
         (label[i] == ' ' || label[i] == '\t' || label[i] == '\n' || label[i] == '\r')) {
    ++i;
  }
  double number = 0;
  for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i) {
    number = number * 10 + (label[i] - '0');
  }
  return number;
}

}  // namespace quindora
