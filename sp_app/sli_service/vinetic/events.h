// The chip's events. The card raises no interrupt; the 10 ms thread fetches and serves them.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

struct Event {
  HwPort port;  // within the slot record, but an 8-port card may lack it
  uint8_t code;
  os::ConstBytes payload;

  // Word 1 is the first behind the header. One that the event lacks reads as 0.
  uint32_t word(unsigned number) const {
    return number * word_size <= payload.size() ? os::get_be32(payload, (number - 1) * word_size) : 0;
  }
  uint32_t get(Field field) const { return field.of(word(field.word)); }
};

// The line, signalling and system modules.
void VXT_EvtAlmServe(const Event& event);
void VXT_EvtSigServe(const Event& event);
Result VXT_EvtSysServe(const Event& event);

// All that an off-hook means, whichever module reports it.
void serve_off_hook(HwPort port);

Result VXT_Error_Event_Enable(Slot slot);

}  // namespace sp::vxt
