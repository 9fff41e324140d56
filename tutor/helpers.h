// Small helpers the phases share: the clock pause, upper-casing, and the
// 16-bit arithmetic of counters and rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "content/reader/frame_record.h"

namespace quindora {

// Reads the clock until `seconds` have passed, also across midnight.
Task<void> pause(Console& console, double seconds);

// "a" to "z" become capitals; every other byte, accented letters too, stays.
std::string upperCase(std::string_view text);

// Adds 1 to a 16-bit counter; past 32767 it is the run-time error Overflow.
void increment(std::int16_t& counter, FatalErrorSink& errors);

// A real as a 16-bit integer: to the nearest, halves to the even one.
std::int16_t toInt16(double value, FatalErrorSink& errors);

// Rows a frame text is taken to fill: its length / 80 + 0.5, converted.
std::int16_t textRowsOf(std::string_view text, FatalErrorSink& errors);

// The closing record, which ends the course: its label is four spaces.
bool isClosingRecord(const FrameRecord& record);

// Code page 860 bytes of a text written here in UTF-8.
std::string cp860(std::string_view utf8);

}  // namespace quindora
