// One four-channel codec of a trunk card or module.
#pragma once

#include "os/mutex.h"
#include "sp_app/core/port_record.h"
#include "sp_app/sli_service/codec/codec.h"
#include "sp_app/trk_service/trunks.h"

namespace sp::trunk {

struct Qslac {
  static constexpr unsigned channels = 4;

  Slot slot;
  CardType kind;   // of its ports
  unsigned index;  // among those of its card; on a universal card, the module's place

  static Qslac serving(const port_rec& port) {
    return {port.hno.slot(), port.port_kind, port.hno.position() / channels};
  }

  // Only the 16-port card has a chip in every place.
  unsigned chip() const { return kind == CardType::qslac16 ? index : 2 * index; }

  HwPort port(unsigned channel) const { return port_at(slot, index * channels + channel); }

  // Set-up commands need longer waits than those of a call.
  Codec for_calls() const { return {.slot = slot, .offset = offset()}; }
  Codec for_set_up() const {
    return {.slot = slot, .offset = offset(), .command_wait = 5, .data_wait = 5, .traced = TRK_REG_VALUE};
  }

  uint16_t offset() const { return kind == CardType::trm ? SLM_SPI_ADDR[chip()] : FIRST_BYTE_SLAC[chip()]; }
};

constexpr unsigned codecs_on(CardType card) { return card == CardType::qslac16 ? 4 : 2; }

// Held around every sequence, so that no other thread selects another channel in the middle of it.
inline os::Lock lock_codecs() { return os::Lock(os::SharedMutex::trunk_codecs); }

}  // namespace sp::trunk
