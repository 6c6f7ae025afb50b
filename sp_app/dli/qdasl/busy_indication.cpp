#include "sp_app/dli/qdasl/busy_indication.h"

#include "sp_app/core/bus.h"
#include "sp_app/dli/dli.h"

namespace sp {
namespace {

constexpr uint16_t first_busy_register = 0x1100;
constexpr uint16_t second_busy_register = 0x1180;
constexpr unsigned indicators_per_register = 8;

// What the registers hold. A 0 bit shows a busy port.
PerSlot<os::Bits> PRE_DGP_BUSY1;
PerSlot<os::Bits> PRE_DGP_BUSY2;

enum class Indication : uint8_t { busy = 1, ignored = 2, also_ignored = 3 };  // any other is idle

// Indicators 0 to 7 are the bits of the second register, and 8 to 15 those of the first.
unsigned indicator_of(CardType type, unsigned position) {
  constexpr uint8_t hybrid_wiring[] = {9, 11, 13, 15, 8, 10, 12, 14, 1, 3, 5, 7, 0, 2, 4, 6};
  if (type == CardType::dli8) return position / 2;
  return is_hybrid(type) && position < std::size(hybrid_wiring) ? hybrid_wiring[position] : position;
}

}  // namespace

void show_busy_marks(Slot slot) {
  SLOT_WRITE(slot, first_busy_register, PRE_DGP_BUSY1[slot].value);
  SLOT_WRITE(slot, second_busy_register, PRE_DGP_BUSY2[slot].value);
}

void show_all_idle(Slot slot) {
  PRE_DGP_BUSY1[slot] = PRE_DGP_BUSY2[slot] = {0xFF};
  show_busy_marks(slot);
}

void mid_2C_subid_2(const mid_msg_rec& msg) {
  const auto port = local_port(msg.port());
  const Indication indication{msg.data(1)};
  if (!port || msg.data_length() < 2 || msg.data(0) != 0) return;
  if (is_one_of(indication, Indication::ignored, Indication::also_ignored)) return;
  const Slot slot = SNO2CARD[*port];
  if (!is_digital_card(cardtb[slot])) return;

  const unsigned indicator = indicator_of(cardtb[slot], port->value - SLOT2SNO[slot].value);
  if (indicator < 2 * indicators_per_register) {
    os::Bits& shown = indicator < indicators_per_register ? PRE_DGP_BUSY2[slot] : PRE_DGP_BUSY1[slot];
    shown.assign(1 << indicator % indicators_per_register, indication != Indication::busy);
  }
  SLOT_WRITE(slot, second_busy_register, PRE_DGP_BUSY2[slot].value);
  SLOT_WRITE(slot, first_busy_register, PRE_DGP_BUSY1[slot].value);
}

}  // namespace sp
