/*
 * Builds the messages that describe this line processor, its cards and their versions to the MP.
 * Short ones go straight out through TASK_msg; longer ones start in to_config, are filled by byte
 * offset and end in ipctx_regist. The contents come from the card tables, and for a few fields
 * from a register read on the spot. Two calls also change state: a status report advances L3STATE,
 * and CARDvermsg clears the caller's flag.
 */
#include "sp_app/core/system_reports.h"

#include "platform/rtos.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/settings.h"

namespace sp {
namespace {

using os::raw;

constexpr Slot slot1{1};
constexpr Slot slot2{2};

constexpr uint16_t variant_register = 0x0180;
constexpr uint16_t gateway_kind_register = 0x1004;

spmp_msg to_config(SystemPort port, uint16_t length, ReportId id, uint8_t sub = 0) {
  return {Task::config, port, length, id, sub};
}

// The MP counts the card slots from 0.
uint8_t card_number(Slot slot) { return slot.value - 1; }

// Other card types report 0, and their register is not read.
uint8_t gateway_kind(Slot slot) {
  return cardtb[slot] == CardType::mgi_legacy ? SLOT_READ(slot, gateway_kind_register) : 0;
}

void put_modules(spmp_msg& report, size_t at, Slot slot) {
  for (const Module module : modules_of(slot)) report.put(at + module.place(), {raw(unicardtb[module])});
}

// Byte 21 tells the MP how to read bytes 11 to 13: as gateway kinds or as card types. The gateways
// half returns early, without version or modules. In the cards half the six version bytes fill 15
// to 20, so they end just before the part number, and the modules follow from 22 and 25.
spmp_msg status_report(uint8_t lp, ReportId id, StatusPart part) {
  L3STATE[lp] = Layer3State::configured;
  spmp_msg report = to_config(LPNO2SNO[lp], 32, id, 1).data({lp}).put(21, {raw(part)});
  if (part == StatusPart::gateways) {
    return report.put(11, {gateway_kind(slot1), gateway_kind(slot2), gateway_kind(board_slot)});
  }
  const PerSlot<CardType>& types = LP_CARD_ID.types;
  report.put(11, {raw(types[slot1]), raw(types[slot2]), raw(types[board_slot]), 0xFF}).put(15, LP_VERSION);
  put_modules(report, 22, slot1);
  put_modules(report, 25, slot2);
  return report;
}

// The second card's version lies behind the length, and travels all the same.
void version_report(uint8_t lp, ReportId id, uint16_t board, const PerSlot<uint8_t>& cards) {
  // The board's word goes low byte first, 0x1234 as 34 12; HW_VER_msg sends its words high byte
  // first.
  ipctx_regist(to_config(LPNO2SNO[lp], 16, id)
                   .data({os::low_byte(board), os::high_byte(board)})
                   .put(15, {cards[slot1], cards[slot2]}));
}

}  // namespace

// The port is the number itself here, not looked up in LPNO2SNO.
void init_spmsg(uint8_t lp) { TASK_msg(SystemPort(lp), Task::config, ReportId::announcement); }

void LPUP_msg(uint8_t lp, StatusPart part) { ipctx_regist(status_report(lp, ReportId::lp_up, part)); }

void LPsts_msg(uint8_t lp, StatusPart part) {
  // Until the cards are identified only a bare message goes out, and L3STATE stays as it was
  // because status_report has not run.
  if (!LP_CARD_ID.complete) return TASK_msg(LPNO2SNO[lp], Task::config, ReportId::lp_status, 0, lp);
  spmp_msg report = status_report(lp, ReportId::lp_status, part);
  if (part == StatusPart::cards) {
    // The bool turns bit 3 into 0 or 1, which replaces the 0xFF that status_report left at byte
    // 14.
    const bool option_strap = PHY_MEMORY_READ(board_register::daughter_board) & 0x08;
    report.put(14, {option_strap});
  }
  ipctx_regist(report);
}

// Bit 7 is added to the number: line processor 1 is sent as 0x81.
void LP_HD_alive_msg(uint8_t lp) { TASK_msg(LPNO2SNO[lp], Task::config, ReportId::alive, 0, lp | 0x80); }

void LPDOWN_msg(uint8_t lp) { TASK_msg(SystemPort{0}, Task::config, ReportId::lp_down, lp); }

void LPVer_Rsp_msg(uint8_t lp) {
  ipctx_regist(to_config(SystemPort{0}, 16, ReportId::lp_version, lp).put(10, LP_VERSION));
}

void EPLD_ID_msg(uint8_t lp) { version_report(lp, ReportId::epld_versions, BOARD_EPLD_ID, UNI_EPLD_ID); }
void PCB_ver_msg(uint8_t lp) { version_report(lp, ReportId::pcb_versions, BOARD_PCB_ID, UNI_PCB_ID); }

void HW_VER_msg(uint8_t lp, std::optional<Slot> only) {
  constexpr uint16_t unchanged = 0xEEEE;
  spmp_msg report = to_config(LPNO2SNO[lp], 20, ReportId::hardware_versions);
  for (const Slot slot : all_slots) {
    // Without `only`, value_or yields the slot itself, so each slot sends its version. With slot 2
    // given, the other slots carry 0xEEEE.
    const uint16_t version = only.value_or(slot) == slot ? LP_CARD_ID.versions[slot] : unchanged;
    os::put_be16(report.bytes(), spmp_msg::data_at + 2 * slot.value, version);
  }
  ipctx_regist(report);
}

CardType reported_type(Slot slot) {
  const bool slac = is_one_of(cardtb[slot], CardType::slac16, CardType::slac8);
  // The order of the test matters: the register is read only on a SLAC card. A slac8 that answers
  // 'U' is also reported as slac16_variant, while cardtb keeps the type it had.
  return slac && SLOT_READ(slot, variant_register) == 'U' ? CardType::slac16_variant : cardtb[slot];
}

void card_in_msg(Slot slot) {
  const uint8_t type = raw(reported_type(slot));
  spmp_msg report = to_config(SystemPort(FIRST_PORT), 12, ReportId::card_in, CUR_LPNO);
  report.data({card_number(slot), type, gateway_kind(slot)});
  if (is_universal(slot)) put_modules(report, 14, slot);
  ipctx_regist(report);
  // The console shows the slot's own number, the report one less: slot 1 here is card 0 for the
  // MP.
  rtl_printf("\nSend card in msg, slot :%x HW card id :%x SW card id :%x", slot.value, raw(CARDID[slot]),
             type);
}

void card_out_msg(Slot slot) {
  TASK_msg(SystemPort(FIRST_PORT), Task::config, ReportId::card_out, CUR_LPNO, card_number(slot));
}

void UNI_RESTART_END_MSG(Slot slot) {
  ipctx_regist(to_config(SystemPort(SLOT2SNO[slot].value), 16, ReportId::universal_restarted));
}

// Shares its id with UNI_RESTART_END_MSG. The value travels in the sub byte, which that report
// leaves at 0.
void SLM_block_msg(HwPort port, uint8_t value) {
  ipctx_regist(to_config(SystemPort(HNO2SNO[port].value), 16, ReportId::universal_restarted, value));
}

void active_result_msg(bool slot1_active, bool slot2_active) {
  ipctx_regist(
      to_config(LPNO2SNO[CUR_LPNO], 22, ReportId::activity).data({CUR_LPNO, slot1_active, slot2_active}));
}

void CARDvermsg(HwPort port, std::span<uint8_t, 7> record) {
  // Bytes 1 to 6 of the record land at 10 to 15 and so end with the 16-byte report; the "new" byte
  // is not sent.
  ipctx_regist(to_config(system_port(port), 16, ReportId::card_version, 1).put(10, record.subspan<1>()));
  record[0] = 0;
}

void ROVAD2_HW_ver_msg(SystemPort port, ReportId id, uint8_t first, uint8_t second) {
  ipctx_regist(to_config(port, 16, id).data({first, second}));
}

void T1_PRIrst_msg2(LocalPort port, uint8_t value) {
  ipctx_regist(to_config(system_port(port), 10, ReportId::pri_restart, value));
}

void T1rst_msg2(LocalPort port) { ipctx_regist(to_config(system_port(port), 14, ReportId::t1_restart)); }

// Each mode byte packs two modes, sent low nibble first: 0x21 goes out as 1, then 2.
void crm_mode_resp(uint8_t sub, uint8_t lp, uint8_t first_modes, uint8_t second_modes) {
  ipctx_regist(to_config(SystemPort{0xFFFF}, 16, ReportId::option_modes, sub)
                   .data({lp, os::low_nibble(first_modes), os::high_nibble(first_modes),
                          os::low_nibble(second_modes), os::high_nibble(second_modes)}));
}

void Exp_mfr_msg(SystemPort port, uint8_t value) {
  TASK_msg(port, Task::config, ReportId::extra_receivers, value);
}

}  // namespace sp
