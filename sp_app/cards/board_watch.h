// The board's own inputs: reset button, card activity and fan.
#pragma once

#include <cstdint>

namespace sp {

inline bool FAN_ACTION = true;   // the fan is supervised
inline uint8_t FAN_STATUS = 17;  // 1 is the alarm; the start value says that it has not been read

void CHECK_RESET_SIGNAL();  // every 10 ms
void active_check();        // every 100 ms
void fan_check();           // every 100 ms

}  // namespace sp
