/*
 * Restarts the codec chips of a card or module, then initialises and programs them channel by
 * channel, adding up the failures. The outcome goes into TRK16_INIT_FAIL, which the port service
 * reads right afterwards: 0 puts the unit into service, anything else raises an alarm and is set
 * back to 0. The codec lock is held for one chip at a time, so other users of the codecs can get
 * in between the chips of a card.
 */
#include "sp_app/trk_service/qslac/bring_up.h"

#include "sp_app/trk_service/qslac/set_up.h"

namespace sp::trunk {
namespace {

// Gives the count as it is printed.
uint8_t record_result(Module unit, unsigned failures) {
  TRK16_INIT_FAIL[unit] = failures == 0 ? 0 : TRK16_INIT_FAIL[unit] + 1;
  // Capped, not cut to a byte: 256 failures would otherwise become 0, which the callers print as a
  // success.
  return failures < UINT8_MAX ? failures : UINT8_MAX;
}

// A call that was up when the card was reset still has its polarity sampled, so this too needs the lock.
unsigned bring_up_card_chip(const Qslac& qslac) {
  const os::Lock lock = lock_codecs();
  const Codec codec = qslac.for_set_up();
  unsigned failures = restart_chip(qslac);
  for (unsigned channel = 0; channel < Qslac::channels; ++channel) {
    if (TRK_REG_VALUE) rtl_printf("\nInit Ch No: %x", channel);
    codec.select(channel);
    init_SLAC_loop(codec, channel);
    failures += program_channel(qslac, channel);
  }
  return failures;
}

void bring_up_card(Slot slot, CardType kind, const char* trace_name, const char* result_name) {
  unsigned failures = 0;
  for (unsigned index = 0; index < codecs_on(kind); ++index) {
    const Qslac qslac{slot, kind, index};
    if (TRK_REG_VALUE) rtl_printf("\n%s Init Start Chip No: %x", trace_name, qslac.chip());
    failures += bring_up_card_chip(qslac);
  }

  // The entry of place 0 stands for the whole card, and conclude_bring_up() looks there.
  if (const uint8_t count = record_result(Module(slot, 0), failures)) {
    rtl_printf("\n[%s] Initial Fail  slot : %02X, count: 0x%02X", result_name, slot.value, count);
  } else {
    rtl_printf("\n[%s] Initial Success   slot : %02X", result_name, slot.value);
  }
}

unsigned bring_up_module_chip(const Qslac& qslac) {
  const os::Lock lock = lock_codecs();
  const Codec codec = qslac.for_set_up();
  if (TRK_REG_VALUE) {
    rtl_printf("\n\nTRM initial Start !!!");
    rtl_printf("\nport = %08X ,   slac no = %02X", static_cast<unsigned>(SLOT2ADDR[qslac.slot]),
               qslac.chip());
  }
  // Unlike on a card, failures of the restart are only printed here. They stay out of the sum, so
  // a module whose channels then program without failure still goes into service.
  if (const unsigned forgiven = restart_chip(qslac))
    rtl_printf("\r\nSLAC Clock Set, fail count: %d ", forgiven);

  unsigned failures = 0;
  for (unsigned channel = 0; channel < Qslac::channels; ++channel) {
    failures += prepare_module_channel(codec, channel);
    init_SLAC_loop(codec, channel);
    failures += program_channel(qslac, channel);
  }
  return failures;
}

}  // namespace

void init_new16trk(Slot slot) { bring_up_card(slot, CardType::qslac16, "TRK16", "TRK16"); }
void init_new8trk(Slot slot) { bring_up_card(slot, CardType::qslac8, "TRK8", "8TRK2"); }

void init_trm(Module module) {
  const Slot slot = module.slot();
  // A module has one chip, and its place in the slot is the chip's index.
  const unsigned failures = bring_up_module_chip({slot, CardType::trm, module.place()});

  if (const uint8_t count = record_result(module, failures)) {
    rtl_printf("\n[TRM] Initial Fail        slot : %02x, module : %02x, count: 0x%02X", slot.value,
               module.place(), count);
  } else {
    rtl_printf("\n[TRM] Initial Success     slot : %02x, module : %02x", slot.value, module.place());
  }
}

}  // namespace sp::trunk
