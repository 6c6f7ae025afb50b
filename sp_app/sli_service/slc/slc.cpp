#include "sp_app/sli_service/slc/slc.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/line_power.h"
#include "sp_app/sli_service/message_waiting.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

// The registers come in two banks of eight circuits.
constexpr unsigned bank_size = 8;
constexpr unsigned bank_of(HwPort port) { return port.position() / bank_size; }
constexpr uint16_t PORT2SLC16(HwPort port) {
  return 0x80 * bank_of(port) + 4 * (port.position() % bank_size);
}
constexpr uint16_t P2SLC16TSWR(HwPort port) { return 0x40 + PORT2SLC16(port); }
constexpr uint16_t SLC16MWADDR(HwPort port) { return 0x100 + bank_of(port); }
constexpr uint8_t SLC16MSWBIT(HwPort port) { return 0x80 >> port.position() % bank_size; }

constexpr uint16_t options_register = 0x180;
constexpr uint8_t no_lamp_supply = 0x80;

enum class Line : uint8_t { normal = 0x00, ringing = 0x10, open = 0x40 };
constexpr uint8_t loop_closed = 0x01;
constexpr uint8_t no_answer = 0xFF;
constexpr uint8_t path_connected = 0x80;

constinit PerSlot<bool> SLC16_MWCARD;
constinit PerSlot<std::array<os::Bits, 2>> SLC16_MWPORT;  // the lamp registers, which do not read back
constinit Blinker blinker;

bool has_lamp_supply(Slot slot) { return (SLOT_READ(slot, options_register) & no_lamp_supply) == 0; }

// Only the 16-port card is asked, so the note may be one that such a card has left in the slot.
bool is_lamp_card(Slot slot) { return cardtb[slot] == CardType::slc16 && SLC16_MWCARD[slot]; }

void set_line(HwPort port, Line line) { SLOT_WRITE(port.slot(), PORT2SLC16(port), os::raw(line)); }

void set_path(HwPort port, bool connected) {
  const uint8_t channel = HNO2CH[port] % HwPort::per_slot;
  SLOT_WRITE(port.slot(), P2SLC16TSWR(port), connected ? channel | path_connected : channel);
}

void set_lamp(HwPort port, bool lit) {
  os::Bits& lamps = SLC16_MWPORT[port.slot()][bank_of(port)];
  lamps.assign(SLC16MSWBIT(port), lit);
  SLOT_WRITE(port.slot(), SLC16MWADDR(port), lamps.value);
}

// A line on the lamp supply shows its loop in the lamp register. A card that is gone or held in reset reads
// all ones there too, which must not pass for sixteen lifted handsets.
bool is_loop_closed(HwPort port) {
  const uint8_t line = SLOT_READ(port.slot(), PORT2SLC16(port));
  if (line == no_answer) return false;
  if ((line & loop_closed) != 0) return true;
  return is_lamp_card(port.slot()) && (SLOT_READ(port.slot(), SLC16MWADDR(port)) & SLC16MSWBIT(port)) != 0;
}

void clear_circuits(Slot slot, CardType type) {
  for (const HwPort port : ports_of(slot, traits(type).stations)) {
    SLOT_WRITE(slot, P2SLC16TSWR(port), 0);
    set_line(port, Line::normal);
    porttb[port].port_kind = type;
  }
}

class SlcDriver final : public StationDriver {
 public:
  constexpr SlcDriver()
      : StationDriver({.hook_goes_first = true,
                       .caller_id_steps = {.first_ring = "\n[SP_CID] 1-1. FIRST RING ON",
                                           .first_pause = "\n[SP_CID] 2. FIRST RING OFF",
                                           .request = "\n[SP_CID] 3. CID CH REQUEST",
                                           .first_ring_when_ordered = true}}) {}

  // A hybrid is up when its digital half is.
  bool supervise(const StationGroup& group) const override {
    return is_live(group) && (!is_hybrid(group.type) || group.init_state() == InitState::running);
  }

  bool admit(HwPort port) const override {
    if (!SNO2PWRNO[port]) set_line(port, Line::open);
    return SNO2PWRNO[port];
  }

  void act(HwPort port, LineAction action) const override {
    if (action == LineAction::answer || action == LineAction::caller_id) {
      set_line(port, Line::normal);
      set_path(port, true);
      if (action == LineAction::answer && is_lamp_card(port.slot())) set_lamp(port, false);
    } else {
      set_path(port, false);
      set_line(port, action == LineAction::open ? Line::open : Line::normal);
    }
  }

  // Without power or bring-up of their own, but not while the card is reset.
  bool is_live(const StationGroup& group) const override { return is_reset_quiet(group); }

  void sample(const StationGroup& group) const override {
    for (const HwPort port : group.ports()) detect_hook(port, is_loop_closed(port), family);
  }

  uint8_t ring_delay(HwPort port, uint8_t turn) const override {
    return staggered_ring_delay(port.position(), turn);
  }

  void ring(HwPort port, bool burst) const override { set_line(port, burst ? Line::ringing : Line::normal); }
  void ring_ordered(HwPort port) const override { set_lamp(port, false); }
  void ring_cancelled(HwPort port) const override { set_line(port, Line::normal); }

  // The hybrid has no lamps.
  void set_message_waiting(HwPort port, os::Bits state) const override {
    if (!is_hybrid(cardtb[port.slot()])) porttb[port].mwi_state = state;
  }
};

constexpr SlcDriver driver;

}  // namespace

const StationDriver& slc_driver() { return driver; }

void init_slc(Slot slot) { clear_circuits(slot, CardType::slc8); }

void init_slc16(Slot slot) {
  clear_circuits(slot, CardType::slc16);
  SLC16_MWCARD[slot] = has_lamp_supply(slot);
  SLC16_MWPORT[slot] = {};  // a new card's lamps are dark, whatever the one before showed
}

// These lamps are lit in the second phase, unlike those of the other families.
void slc16_mw_blink_control() {
  const Blinker::Step step = blinker.tick(slc_msg_wait);
  if (step == Blinker::Step::none) return;
  const bool lit = step != Blinker::Step::second_phase_ends;

  for (const Slot slot : card_slots) {
    const CardType type = cardtb[slot];
    if (!is_one_of(type, CardType::slc8, CardType::slc16) || !LP_CARD_STS[slot] || !has_lamp_supply(slot))
      continue;
    for (const HwPort port : ports_of(slot, traits(type).stations)) {
      set_lamp(port, lit && shows_message(porttb[port]));
    }
  }
}

}  // namespace sp
