// Copies the ring detectors of the QSLAC cards and trunk modules into trk_ring_det.
#include "platform/rtos.h"
#include "sp_app/core/bus.h"
#include "sp_app/trk_service/qslac/pins.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

constexpr std::array<uint16_t, 2> card_ring_registers{0x100, 0x140};  // each for half of the ports
constexpr uint16_t module_ring_register = 0x1008;
constexpr uint8_t logic_inverts = 0x80;  // in the version of a card's logic

std::array<uint8_t, card_ring_registers.size()> ring_sts{};  // as last printed

// Bit 0 belongs to the first port of the range, and each further port takes the next bit up. Over
// four ports, 0x05 marks the first and third as ringing and clears the other two.
void distribute(uint8_t detectors, Range<HwPort> ports) {
  for (const HwPort port : ports) {
    trk_ring_det[port] = (detectors & 1) != 0;
    detectors >>= 1;
  }
}

void read_card(Slot slot) {
  const unsigned ports = cardtb[slot] == CardType::qslac16 ? 8 : 4;
  const uint8_t inversion = (TRK_CPLD_VER[slot] & logic_inverts) != 0 ? 0xFF : 0x00;

  for (unsigned half = 0; half < card_ring_registers.size(); ++half) {
    // The inversion flips all eight bits, so the mask comes after it and drops those without a
    // port. With four ports to a half, a raw 0xFE from inverting logic becomes 0x01, and only the
    // first port rings.
    const uint8_t detectors = (SLOT_READ(slot, card_ring_registers[half]) ^ inversion) & ((1U << ports) - 1);
    distribute(detectors, {port_at(slot, half * ports), ports});
    if (!TRK_REG_VALUE || detectors == ring_sts[half]) continue;
    rtl_printf("\n[TRK SLOT #%d SLAC #%02X] RING STS(0x%02X)\n", slot.value, half + 1, detectors);
    ring_sts[half] = detectors;
  }
}

}  // namespace

void trk_ring_state_read() {
  for_each_running_slot([](Slot slot) {
    if (is_qslac_trunk(cardtb[slot])) read_card(slot);
    for (const Module module : modules_of(slot)) {
      // The ports of a module that is not yet running are passed over, and keep what trk_ring_det
      // last held for them.
      if (!is_trunk_module(module) || UNI_INIT_END[module] != InitState::running) continue;
      distribute(SLOT_READ(slot, module_ring_register + module.place()), ports_of(module));
    }
  });
}

}  // namespace sp
