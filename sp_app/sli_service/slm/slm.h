// The SLM module of the universal card: two codecs that each feed, ring and sense two stations.
#pragma once

#include "sp_app/sli_service/codec/codec.h"
#include "sp_app/sli_service/station_driver.h"

namespace sp {

constexpr unsigned slm_chips = 2;
constexpr unsigned slm_channels = 2;

// What a channel does with its line. It leaves `generator` by itself when the loop closes.
enum class SystemState : uint8_t {
  open = 0x00,
  idle = 0x04,
  generator = 0x07,  // rings or lights the lamp, as the generator is set
  ring_pause = 0x0B,
  reversed = 0x14,
};

constexpr Codec slm_codec(HwPort port) {
  return {.slot = port.slot(), .offset = SLM_SPI_ADDR[port.position() / slm_channels]};
}

// Set-up and status reads need more time between the bytes.
constexpr Codec slow_slm_codec(HwPort port) {
  Codec codec = slm_codec(port);
  codec.command_wait = 5;
  codec.data_wait = 10;
  return codec;
}

constexpr unsigned slm_channel(HwPort port) { return port.position() % slm_channels; }
constexpr HwPort first_port_of_chip(Module module, unsigned chip) {
  return port_at(module, chip * slm_channels);
}

// Programs both codecs. False when one did not keep what it was given.
bool init_slm(Module module);

// Raises an alarm for each fault. Programs a codec anew after a clock failure, and puts right a wrong time
// slot under a call. True when it programmed one.
bool watch_slm_codecs(Module module);

// The second of these alone and without the alarm, for the bench.
void check_slm_timeslot(Module module);

// Every 100 ms.
void slm_mw_control();

}  // namespace sp
