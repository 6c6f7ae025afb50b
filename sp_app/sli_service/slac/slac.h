// The SLAC cards: a four-channel codec for every four stations, whose pins steer the line circuits.
#pragma once

#include "sp_app/sli_service/codec/codec.h"
#include "sp_app/sli_service/station_driver.h"

namespace sp {

constexpr unsigned slac_channels = 4;

// What the codec's pins ask of a line circuit.
enum class Slic : uint8_t {
  lamp = 0x0E,
  reversed = 0x14,
  open = 0x18,
  ringing = 0x1A,
  active = 0x1C,
  idle = 0x1E
};

constexpr Codec slac_codec(Slot slot, unsigned chip) {
  return {.slot = slot, .offset = FIRST_BYTE_SLAC[chip], .latch_wait = 1};
}
constexpr Codec slac_codec(HwPort port) { return slac_codec(port.slot(), port.position() / slac_channels); }

// Programs every codec of the card. False when one did not keep what it was given.
bool init_slc16_2(const StationGroup& card);

// Raises an alarm for each fault, and programs a faulty codec anew. True when it did.
bool watch_slac_codecs(const StationGroup& card);

// Every 100 ms.
void slc16_2_mw_control();

// For the bench; the service itself uses neither.
void SLAC_SW_RESET(Slot slot, unsigned chip);
void SP_TRAP_SLAC(const Codec& codec, CodecCommand mode, uint8_t mode_bit, CodecCommand command,
                  uint8_t data);

}  // namespace sp
