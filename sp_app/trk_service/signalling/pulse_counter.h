// Counts the dial pulses that the far end sends, and leaves each digit's count in the port record.
#pragma once

#include "sp_app/core/port_record.h"

namespace sp::trunk {

// One sample of each port that is counting: of the E lead or incoming loop, and of the DID loop bit.
void trk_dial_count(Range<HwPort> ports);
void trk_did_dial_count(Range<HwPort> ports);

void reset_pulse_counter(port_rec& port);

// For a card that is not sampled: the digit that a far end was dialling when the sampling stopped is over.
void forget_pulses(Range<HwPort> ports);
bool is_between_digits(const port_rec& port);

}  // namespace sp::trunk
