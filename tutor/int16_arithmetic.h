// The 16-bit arithmetic of the tutor's counters and rows: past their range
// is the run-time error Overflow.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/runtime_error.h"

namespace quindora {

// Adds 1 to a 16-bit counter; past 32767 it is the run-time error Overflow.
void increment(std::int16_t& counter, FatalErrorSink& errors);

// A real as a 16-bit integer: to the nearest, halves to the even one.
std::int16_t toInt16(double value, FatalErrorSink& errors);

// Rows a frame text is taken to fill: its length / 80 + 0.5, converted.
std::int16_t textRowsOf(std::string_view text, FatalErrorSink& errors);

}  // namespace quindora
