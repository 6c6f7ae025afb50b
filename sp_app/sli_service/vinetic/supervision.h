// Watches a running card's link, and its lines for heat, ground keys and loops that are too long.
#pragma once

#include <optional>

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

inline bool vxt_longloop_check_enable = true;  // the console's switch
inline bool vxt_spi_bus_check_enable = true;   // a debugger's

// Prints its failure.
std::optional<Measurement> read_measurement(HwPort port);

// A loop that measures normal also ends the line's alarm.
bool isSLI3LongLoop(HwPort port);

// Once the card has been loaded again: the MP hears the end of every alarm that its lines had.
void end_alarms_of_reload(Slot slot);

// At off-hook. Three findings in a row, five seconds apart, disable the line.
void start_long_loop_check(HwPort port);

}  // namespace sp::vxt
