/*
 * Switches a slot's line power by writing all ones or zero to a power register whose address
 * depends on the card type. The type must therefore be in cardtb before either function is called.
 */
#include "sp_app/core/line_power.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"

namespace sp {
namespace {

constexpr uint16_t card_power_register = 0x1080;
constexpr uint16_t hybrid_slac_power_register = 0x0180;
constexpr uint16_t universal_power_register = 0x100F;

uint16_t power_register(Slot slot) {
  if (is_universal(slot)) return universal_power_register;
  return cardtb[slot] == CardType::hybrid_slac ? hybrid_slac_power_register : card_power_register;
}

}  // namespace

void power_slot_control(Slot slot, bool on) {
  SLOT_PSU[slot] = on;
  SLOT_WRITE(slot, power_register(slot), on ? 0xFF : 0x00);
  POWER_SLOT[slot] = on;
}

// Leaves SLOT_PSU and POWER_SLOT as they were, unlike power_slot_control(slot, false).
void cut_line_power(Slot slot) { SLOT_WRITE(slot, power_register(slot), 0x00); }

}  // namespace sp
