// The filter coefficients and gains of a SLAC channel: built in, downloaded by 08/6, and read back by 04/3.
#pragma once

#include <optional>

#include "sp_app/sli_service/codec/codec.h"

namespace sp {

// The data bytes of the channel's command list, one behind the other.
using GainRow = std::array<uint8_t, 65>;

// For the selected channel: the built-in values, or the downloaded row for a port's attribute. Both give the
// number of bytes that the chip did not keep.
unsigned Init_SLAC(const Codec& codec);
unsigned Init_SLAC_2(const Codec& codec, uint8_t port_attr);

// What the port's channel holds. Nothing when the port is not a station of a SLAC card.
std::optional<GainRow> READ_SLAC(HwPort port);

}  // namespace sp
