// How the codes in a tone receiver's ring become a recognised tone. The DSP's events must repeat in time;
// the samples of a hardware detector are matched by the country's rule.
#pragma once

#include <optional>

#include "sp_app/resources/switching/receivers.h"

namespace sp {

// The MP's number of the tone that this code completes.
using RecognisedTone = std::optional<uint8_t>;

RecognisedTone take_dsp_event(tone_rx_rec& receiver, uint8_t code);
RecognisedTone take_detector_sample(tone_rx_rec& receiver, uint8_t code);

void forget_repetition(tone_rx_rec& receiver);

}  // namespace sp
