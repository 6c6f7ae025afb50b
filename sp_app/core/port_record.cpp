#include "sp_app/core/port_record.h"

#include "sp_app/core/card_tables.h"
#include "sp_app/core/port_maps.h"
#include "sp_app/core/settings.h"

namespace sp {

constinit PerPort<port_rec> porttb{};
constinit port_rec porttb_opt{};

namespace {

constexpr uint8_t default_attribute = 6;
constexpr uint8_t codec_attribute = 0x22;
constexpr unsigned line_register_spacing = 16;

// These cards reach all their lines through codec commands at the start of the slot window.
bool is_behind_codecs(Slot slot) {
  return is_one_of(CARDID[slot], CardClass::qslac8, CardClass::qslac16, CardClass::universal);
}

PhysicalAddress line_register(HwPort port) {
  const unsigned spacing = CARDID[port.slot()] == CardClass::packed_trunk ? 1 : line_register_spacing;
  return SLOT2ADDR[port.slot()] + spacing * port.position();
}

uint16_t chip_channel(HwPort port) { return HNO2CH[port] % HwPort::per_slot; }

void forget_line_activity(port_rec& record) {
  record.busy = false;
  record.ring_trip = 0;
  record.cid_started = false;
  record.trk_led = 0;
  record.offhook = false;
}

// The MP's card types include some that this board cannot identify; those stand here as numbers.
unsigned ports_of_kind(CardType type) {
  using enum CardType;
  if (is_one_of(type, dli8, slc8, loop8, bri, bri_b, bri_c, loop7, rovad, mgi_legacy, qslac8) ||
      is_one_of(type, 5, 24, 29, 30, 31, 43, 44, 45, 53, 54, 55, 56, 85, 92)) {
    return 8;
  }
  if (is_one_of(type, dli16, slc16, hybrid_slc, slac16, qslac16, mgi16, slac8, hybrid_slac, qrx, vinetic16,
                vinetic8, hybrid_vinetic) ||
      is_one_of(type, 46, 52, 57, 67, 68)) {
    return 16;
  }
  if (is_one_of(type, unserved4, loop4, em4, did, ground_start, ring_down, em4_plain, loop4_plain)) return 4;
  if (is_one_of(type, loop6, did_dod)) return 6;
  if (type == em3) return 3;
  return type == unserved2 ? 2 : 0;
}

}  // namespace

// A ringing that the clearing cuts short must not leave its caller ID to the next.
void table_clear(Slot slot) {
  for (const HwPort port : ports_of(slot)) {
    porttb_allclr(porttb[port]);
    porttb[port].cid_ring_req = porttb[port].cid_started = false;
  }
}

void ini_porttb() {
  for (const HwPort port : ports_of(board_slot, PORT_NUMBER)) {
    port_rec& record = porttb[port];
    record.reg_addr = line_register(port);
    record.hno = port;
    record.port_kind = CardType::none;
    record.port_attr = default_attribute;
  }
  for (const Slot slot : card_slots) {
    address_ports(slot);
    for (const HwPort port : ports_of(slot)) {
      porttb[port].port_attr = is_behind_codecs(slot) ? codec_attribute : default_attribute;
    }
  }
}

void address_ports(Slot slot) {
  for (const HwPort port : ports_of(slot)) {
    port_rec& record = porttb[port];
    record.reg_addr = is_behind_codecs(slot) ? SLOT2ADDR[slot] : line_register(port);
    record.hno = port;
    record.chip_ch = chip_channel(port);
    record.port_kind = CardType::none;
    forget_line_activity(record);
  }
}

void init_id(Range<HwPort> ports, CardType kind) {
  for (const HwPort port : ports) porttb[port].port_kind = kind;
}

void ini_table(Slot slot) {
  const CardType type = cardtb[slot];
  init_id(ports_of(slot), CardType::none);
  if (is_one_of(type, CardType::loop_alarm, CardType::loop_alarm_plain)) {
    init_id(ports_of(slot, TRKA_CARD == 1 ? 2 : 3), CardType::loop4);
  } else {
    init_id(ports_of(slot, ports_of_kind(type)), type);
  }
}

void ini_uni_table(Slot slot) {
  for (const Module module : modules_of(slot)) {
    const CardType type = unicardtb[module];
    init_id(ports_of(module), type >= CardType::dlm && type <= CardType::duslic ? type : CardType::none);
  }
}

void ini_porttb_slot(Module module) {
  for (const HwPort port : ports_of(module)) {
    port_rec& record = porttb[port];
    record.port_kind = unicardtb[module];
    record.hno = port;
    record.chip_ch = chip_channel(port);
    forget_line_activity(record);
  }
}

void porttb_gen() {
  for (const HwPort port : all_ports) {
    porttb[port].reg_addr = line_register(port);
    porttb[port].hno = port;
  }
}

void portid_gen() {
  for (const Slot slot : card_slots) {
    if (cardtb[slot] != CardType::codec_legacy) ini_table(slot);
  }
}

}  // namespace sp
