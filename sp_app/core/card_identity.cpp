/*
 * Finds out which card sits in a slot and enters it in the shared tables. card_id_check turns the
 * identification byte into a type and a hardware class, with further reads for trunk cards and a
 * probe for BRI cards, and changes no table of cards itself. enter_card then stores the result
 * and, for a universal card, has its modules read as well. The daughter board has a path of its
 * own in dbd_sts, since its code comes from a board register.
 */
#include "sp_app/core/card_identity.h"

#include "platform/rtos.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/settings.h"

namespace sp {
namespace {

using Type = CardType;
using Class = CardClass;

constexpr uint16_t identification_register = 0x1000;
constexpr uint8_t nobody_answers = 0xFF;
constexpr uint16_t module_code_register = 0x1083;
constexpr uint16_t slac_version_register = 0x1180;
constexpr uint16_t vinetic_version_register = 0x1188;
constexpr uint16_t qslac_major_version_register = 0x1080;
constexpr uint16_t qslac_minor_version_register = 0x1100;

struct KnownCard {
  uint8_t id;
  CardIdentity identity;
};

constexpr CardIdentity bri_card{Type::bri, Class::bri};

constexpr KnownCard known_cards[] = {
    {0x03, {Type::qslac8, Class::qslac8}},
    {0x04, {Type::qslac16, Class::qslac16}},
    {0x08, {Type::dli8, Class::dli8}},
    {0x11, {Type::slc16, Class::station}},
    {0x12, {Type::dli16, Class::dli16}},
    {0x13, {Type::rovad, Class::rovad}},
    {0x15, {Type::slac16, Class::station}},
    {0x16, {Type::slac8, Class::station}},
    {0x17, {Type::hybrid_slac, Class::hybrid_slac}},
    {0x1A, {Type::rovad2, Class::rovad2}},
    {0x20, {Type::standalone, Class::standalone}},
    {0x2C, {Type::vinetic8, Class::station}},
    {0x2D, {Type::vinetic16, Class::station}},
    {0x2E, {Type::hybrid_vinetic, Class::hybrid_vinetic}},
    {0x41, {Type::mgi, Class::mgi}},
    {0x42, {Type::mgi16, Class::mgi16}},
    {0x43, {Type::qrx, Class::qrx}},
    {0x50, {Type::universal, Class::universal}},
    {0x87, {Type::slc8, Class::station}},
    {0xEF, {Type::hybrid_slc, Class::hybrid_slc}},
    {0xF6, bri_card},
    {0xFA, bri_card},
};

// Register trunk cards share two identification bytes and tell themselves apart by a code of four bits.
constexpr uint8_t early_trunk_id = 0x00;
constexpr uint8_t trunk_id = 0x01;

constexpr CardIdentity trunk(Type type) { return {type, Class::register_trunk}; }

// Indexed by the code that identify_trunk_card puts together. Code 0 stands for no card.
constexpr CardIdentity trunk_cards[16] = {
    {},
    {Type::unserved4, Class::station},
    trunk(Type::did),
    {Type::unserved2, Class::unserved},
    trunk(Type::loop4),
    trunk(Type::loop4_plain),
    trunk(Type::em4_plain),
    trunk(Type::em3),
    trunk(Type::loop_alarm),
    trunk(Type::loop_alarm_plain),
    trunk(Type::ring_down),
    trunk(Type::did_dod),
    trunk(Type::em4),
    trunk(Type::loop7),
    trunk(Type::ground_start),
    trunk(Type::loop8),
};

struct KnownModule {
  Type type;
  uint8_t kind;
};

// By the module's code.
constexpr KnownModule known_modules[] = {
    {Type::none, 0},
    {Type::dlm, module_kind::dlm},
    {Type::slm, module_kind::slm},
    {Type::duslic, module_kind::duslic},
    {Type::trm, module_kind::trm},
    {Type::brm, module_kind::brm},
    {Type::unserved_module, 0},
};

// The probe writes to the card, so it is made only during start-up and the first rounds of supervision.
constexpr uint8_t signature_probes = 8;
// Counts the calls of card_id_check over all slots together, not for each slot, and stops at 8.
// After that a BRI card is known only by its identification byte.
uint8_t card_id_chk_count = 0;

KnownModule module_with_code(unsigned code) {
  // Codes past the end of the table count as code 0, no module, so a module slot that reads 0x0F
  // is taken as empty.
  return known_modules[code < std::size(known_modules) ? code : 0];
}

CardIdentity known_card(uint8_t id) {
  for (const KnownCard& card : known_cards) {
    if (card.id == id) return card.identity;
  }
  return {};
}

CardIdentity identify_trunk_card(Slot slot, uint8_t id) {
  unsigned code = 0;
  // Bit 1 of the registers at 0x00, 0x10, 0x20 and 0x30 gives bits 0 to 3 of the code. If it is
  // set in the first and third only, the code is 5, a loop4_plain.
  for (unsigned line = 0; line < 4; ++line) code |= (SLOT_READ(slot, 0x10 * line) >> 1 & 1) << line;

  const CardIdentity card = trunk_cards[code];
  // Behind the early identification byte only codes 13 and 15 are accepted; any other code there
  // means no card.
  if (id == early_trunk_id && !is_one_of(card.type, Type::loop7, Type::loop8)) return {};
  // A loop6 gives the same code as a loop7, and the TRK67_CARD setting decides between them. The
  // hardware class is the same for both.
  return card.type == Type::loop7 && TRK67_CARD == 1 ? trunk(Type::loop6) : card;
}

// The signature counts up from 0 while its addresses go down.
bool shows_bri_signature(Slot slot) {
  constexpr uint16_t page_register = 0x2000;
  constexpr uint8_t signature_page = 0x42;
  constexpr uint16_t signature_top = 0x3FE;

  SLOT_WRITE(slot, page_register, signature_page);
  bool matches = true;
  // Address 0x3FE has to read 0 and 0x3F6 has to read 8. All nine are read even after a mismatch.
  for (uint8_t i = 0; i <= 8; ++i) matches &= SLOT_READ(slot, signature_top - i) == i;
  return matches;
}

uint16_t read_card_version(Slot slot, Type type) {
  const auto version = [](uint8_t major, uint8_t minor) { return major << 8 | minor; };
  if (traits(type).family == StationFamily::slac) {
    const uint8_t both = SLOT_READ(slot, slac_version_register);
    // The two families pack their version the opposite way round. A byte of 0x21 becomes 0x0102
    // for a slac card, but 0x0201 for a vinetic one.
    return version(os::low_nibble(both), os::high_nibble(both));
  }
  if (traits(type).family == StationFamily::vinetic) {
    const uint8_t both = SLOT_READ(slot, vinetic_version_register);
    return version(os::high_nibble(both), os::low_nibble(both));
  }
  if (is_qslac_trunk(type)) {
    // The whole byte is kept in TRK_CPLD_VER, while the version takes only its high nibble.
    TRK_CPLD_VER[slot] = SLOT_READ(slot, qslac_major_version_register);
    return version(os::high_nibble(TRK_CPLD_VER[slot]),
                   os::high_nibble(SLOT_READ(slot, qslac_minor_version_register)));
  }
  // Stands for a card without a readable version.
  return 0xFFFF;
}

}  // namespace

bool card_id_check_bri(Slot slot) {
  constexpr uint8_t never_set_on_bri = 0x09;
  const uint8_t id = SLOT_READ(slot, identification_register);
  // The table has to be asked first, because 0xFA has bit 3 set and would fail the mask. The mask
  // keeps the probe's write away from many other cards: 0x11 has bit 0 set and is spared, and so
  // is an empty slot at 0xFF, while 0x16 passes and is probed.
  return known_card(id).type == Type::bri || (!(id & never_set_on_bri) && shows_bri_signature(slot));
}

CardIdentity card_id_check(Slot slot) {
  if (card_id_chk_count < signature_probes) {
    ++card_id_chk_count;
    if (card_id_check_bri(slot)) return bri_card;
  }
  // Read again although the BRI check may just have read it: a register trunk card shows its code
  // only in the line reads that follow a read of its identification. Nothing that reads the slot
  // may come between this and identify_trunk_card.
  const uint8_t id = SLOT_READ(slot, identification_register);
  return id == early_trunk_id || id == trunk_id ? identify_trunk_card(slot, id) : known_card(id);
}

// A register trunk card lends its code to the next read of each line register behind a read of its
// identification, and a ring-down card's ring detectors share that bit; a line register tells as well.
bool card_answers(Slot slot) {
  const bool has_line_registers = is_one_of(CARDID[slot], Class::register_trunk, Class::packed_trunk);
  return SLOT_READ(slot, has_line_registers ? 0 : identification_register) != nobody_answers;
}

void enter_card(Slot slot, CardIdentity card) {
  CARDID[slot] = card.hardware;
  cardtb[slot] = card.type;
  // Has to be emptied before uni_bd_check, which only adds kinds; otherwise the last card's
  // modules would still count as present.
  unislottb[slot] = {};
  if (card.hardware == Class::universal) uni_bd_check(slot);
}

void uni_bd_check(Slot slot) {
  if (slot == board_slot) return rtl_printf("[SP] slot info error in uni bd check module");
  for (const Module module : modules_of(slot)) {
    const KnownModule found =
        module_with_code(os::low_nibble(SLOT_READ(slot, module_code_register + module.place())));
    unicardtb[module] = found.type;
    unislottb[slot].set(found.kind);
  }
}

void dbd_sts() {
  const Type type = module_with_code(PHY_MEMORY_READ(board_register::daughter_board) & 0x07).type;
  CARDID[board_slot] = Class::board;
  // Of the module codes only these two are accepted on the daughter board; another code is entered
  // as no card, though the slot keeps its board class.
  cardtb[board_slot] = is_one_of(type, Type::dlm, Type::unserved_module) ? type : Type::none;
  if (type == Type::dlm) dli_card_mark(board_slot, true);
}

void card_ver_check(Slot slot, CardType type) { LP_CARD_ID.versions[slot] = read_card_version(slot, type); }

void read_dbd_id() {
  BOARD_EPLD_ID = os::low_nibble(PHY_MEMORY_READ(board_register::cpld_version));
  BOARD_PCB_ID = os::low_nibble(PHY_MEMORY_READ(board_register::pcb_version));
  rtl_printf("\n[SYS] KB40 CARD CPLD VER:%02x, PCB VER:%02x", BOARD_EPLD_ID, BOARD_PCB_ID);
}

uint8_t get_cardtype() {
  // The mask keeps bits 2 to 5, so the law bit, bit 1, does not disturb the match. A pattern
  // outside the list, such as 0x14, gives 0.
  switch (PHY_MEMORY_READ(board_register::identity) & 0x3C) {
    case 0x00: return 0x10;
    case 0x04: return 0x11;
    case 0x08: return 0x2A;
    case 0x0C: return 0x1A;
    case 0x10: return 0x30;
    case 0x20: return 0x70;
    default: return 0;
  }
}

}  // namespace sp
