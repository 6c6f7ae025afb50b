// Checks the trunk codecs of one slot each second, and programs a chip anew that has lost its clock or a
// channel's set-up. It never gives up: a chip that still fails is found again at its slot's next turn.
#include "sp_app/core/alarms.h"
#include "sp_app/core/card_identity.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/trk_service/qslac/pins.h"
#include "sp_app/trk_service/qslac/set_up.h"
#include "sp_app/trk_service/trunk_cards.h"

namespace sp {
namespace {

using namespace trunk;

constinit Slot TRK_RECOVERY_SLOT{0};
volatile bool TRK_RECOVERY_FLAG = false;  // suspends the check; no command sets it

void raise_alarm(const Qslac& qslac, uint8_t fault) {
  SLAC_alarm_status_msg(SLOT2SNO[qslac.slot], qslac.slot, qslac.index, fault);
}

bool has_lost_clock(const Qslac& qslac) {
  const os::Lock lock = lock_codecs();
  return (qslac.for_calls().read(CodecCommand::slic_direction) & codec_status::clock_failed) != 0;
}

bool is_cleared(const Qslac& qslac, unsigned channel) {
  const os::Lock lock = lock_codecs();
  const uint8_t status = qslac.for_calls().read_channel(channel, CodecCommand::slic_direction);
  return (status & codec_status::channel_active) == 0;
}

bool TRK_FAULT_CHECK(const Qslac& qslac) {
  bool faulty = has_lost_clock(qslac);
  if (faulty) {
    raise_alarm(qslac, codec_fault::clock);
    if (TRACE_SLAC_RECOVERY) {
      rtl_printf("\r\nCLOCK FAIL, TRK Initial SLOT:%02X, Chip:%02X", qslac.slot.value, qslac.index);
    }
  }
  for (unsigned channel = 0; channel < Qslac::channels; ++channel) {
    if (!is_cleared(qslac, channel)) continue;
    faulty = true;
    raise_alarm(qslac, codec_fault::channel);
    if (TRACE_SLAC_RECOVERY) {
      rtl_printf("\r\nCHANNEL CLEARED, TRK Initial SLOT:%02X, Chip:%02X Channel:%02X", qslac.slot.value,
                 qslac.index, channel);
    }
  }
  return faulty;
}

// The reset opens every loop of the chip, and the far ends must not take that for a release: each is put
// back before the slower programming. A card that is itself restarting has held its loops open for longer
// than any far end waits, and its bring-up is to come; closing them now would only seize the lines again.
unsigned reprogram(const Qslac& qslac) {
  const os::Lock lock = lock_codecs();
  unsigned failures = restart_chip(qslac);
  if (!is_restarting(qslac.slot)) {
    for (unsigned channel = 0; channel < Qslac::channels; ++channel) {
      restore_pins(porttb[qslac.port(channel)]);
    }
  }
  for (unsigned channel = 0; channel < Qslac::channels; ++channel) {
    qslac.for_set_up().select(channel);
    failures += program_channel(qslac, channel);
  }
  return failures;
}

void TRK_SLAC_RECOVERY(const Qslac& qslac) {
  rtl_printf("\r\nTRK(%02X) Recovery Total fail count: %d", qslac.index, reprogram(qslac));
}

void supervise(const Qslac& qslac) {
  if (TRK_FAULT_CHECK(qslac)) TRK_SLAC_RECOVERY(qslac);
}

}  // namespace

void TRK_1000MS_TIMER() {
  if (TRK_RECOVERY_FLAG) return;
  const Slot slot = TRK_RECOVERY_SLOT;
  TRK_RECOVERY_SLOT = Slot((slot.value + 1) % Slot::count);

  // A card held in reset or pulled reads all ones, which is no fault of its codecs.
  const CardType card = cardtb[slot];
  if (!is_qslac_trunk(card) && !has_module(slot, module_kind::trm)) return;
  if (is_restarting(slot) || !card_answers(slot)) return;

  if (is_qslac_trunk(card) && SCP_INIT_END[slot] == InitState::running && LP_CARD_STS[slot]) {
    for (unsigned index = 0; index < codecs_on(card); ++index) supervise({slot, card, index});
  }
  for (const Module module : modules_of(slot)) {
    if (is_trunk_module(module) && UNI_INIT_END[module] == InitState::running && !is_restarting(module)) {
      supervise({slot, CardType::trm, module.place()});
    }
  }
}

}  // namespace sp
