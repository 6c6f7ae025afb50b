// The line of a trunk behind a codec: the chip's pins work the loop relay and sense current and polarity.
#pragma once

#include "sp_app/core/port_record.h"

namespace sp::trunk {

enum class SlicOutput : uint8_t { loop_closed = 0xFB, loop_open = 0xFF };

// Only for such ports; from any thread. What is written stays in the record.
void slac_control(port_rec& port, SlicOutput output);
bool slac_batt_check(const port_rec& port);
bool slac_prs_detect(const port_rec& port);

// After a reset of the chip under its calls: the pins as its call last had them. The caller holds the
// codecs' lock.
void restore_pins(port_rec& port);

// Ringing shows in registers of the card, which are copied here every 10 ms.
inline PerPort<bool> trk_ring_det;

}  // namespace sp::trunk
