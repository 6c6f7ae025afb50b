// The time of day, set by the MP and advanced every 100 ms. The date moves only when the MP sets it.
#pragma once

#include <cstdint>

namespace sp {

struct SoftClock {
  uint8_t year;
  uint8_t month;
  uint8_t day;
  uint8_t weekday;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t tenth;
};

inline SoftClock system_clock{};

void advance_system_clock();

// Stamps a console line.
enum class TimeStamp { new_line = 1, spelled_out = 2 };
void put_cur_time(TimeStamp form);

}  // namespace sp
