/*
 * Applies the MP's settings for country, trunk options and coding law, and carries out its halt
 * command. The handlers write shared settings such as COUNTRY_CODE_1 and TRK67_CARD, then pass
 * them on to the line tables and cards, and answer with version messages. Some parts apply only if
 * the command names this line processor, CUR_LPNO; others apply in any case.
 */
#include "sp_app/cards/configuration.h"

#include "platform/rtos.h"
#include "sp_app/core/alarms.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/module_leds.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/system_reports.h"
#include "sp_app/resources/dsp/voice_dsp.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/sli_service/vinetic/vinetic.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

void set_trunk_options(uint8_t alarm_card, uint8_t seven_port_card) {
  TRKA_CARD = alarm_card;
  TRK67_CARD = seven_port_card;
  for (const Slot slot : card_slots) {
    // Both types are rewritten, so a later command can switch a card either way. An option of 1
    // makes it a loop6, any other value a loop7.
    if (!is_one_of(cardtb[slot], CardType::loop6, CardType::loop7)) continue;
    cardtb[slot] = TRK67_CARD == 1 ? CardType::loop6 : CardType::loop7;
  }
}

void select_line_tables(const CountryProfile& country) {
  ring_mode(country.ring_mode);
  select_trunk_tables(country);
  select_station_tables(country);
  select_duslic_tables(country);
  select_vinetic_tables(country);
}

void set_card_laws(CodecLaw law) {
  constexpr uint16_t law_register = 0x0180;
  for (const Slot slot : card_slots) {
    if (cardtb[slot] == CardType::codec_legacy)
      SLOT_WRITE(slot, law_register, law == CodecLaw::a_law ? 0x00 : 0xFF);
  }
}

}  // namespace

// The options and tables are taken even from a command for another line processor; the country is not.
void mid_A_subid_1(const mid_msg_rec& msg) {
  const uint8_t lp = msg.data(0);
  // Guards the index into LPL3_STS; the narrower test further down decides only whether a version
  // message is sent.
  if (lp >= LPL3_STS.size()) return;

  LPL3_STS[lp] = Layer3State::configured;
  if (lp == CUR_LPNO) {
    // Must precede select_line_tables(), which reads it back. For another line processor, the
    // tables follow the country already held.
    COUNTRY_CODE_1 = Country{msg.data(1)};
    configure_receivers(country_profile(COUNTRY_CODE_1));
    LPVer_Rsp_msg(lp);
  }
  set_trunk_options(msg.data(2), msg.data(3));
  select_line_tables(country_profile(COUNTRY_CODE_1));

  if (lp < line_processor_count) HW_VER_msg(lp);
  // Repeats a resource failure with each such command, so the MP learns of it after configuring.
  if (RESOURCE_INIT_FAIL != 0)
    DEVICE_alarm_status_msg(LocalPort{0}, DeviceAlarm::resources, 1, RESOURCE_INIT_FAIL);
}

void mid_8_subid_4(const mid_msg_rec& msg) {
  // The line processor is in byte 1 here, not in byte 0 as in mid_A_subid_1().
  const uint8_t lp = msg.data(1);
  const CodecLaw law = msg.data(2) != 0 ? CodecLaw::a_law : CodecLaw::mu_law;

  if (lp == CUR_LPNO) system_coding(law);
  // Like set_card_laws(), done whichever line processor is named; only system_coding() is limited
  // to this one.
  ini_msp_api(law);
  if (lp < line_processor_count) {
    EPLD_ID_msg(lp);
    PCB_ver_msg(lp);
  }
  set_card_laws(law);
  CODEC_EXIST = true;
}

void mid_8_subid_D(const mid_msg_rec& msg) {
  // Sends nothing itself: it registers a query answer for the port, and ignores a port that
  // Port2LP() turns down.
  if (Port2LP(msg.port())) ipctx_regist({Task::config, msg.port(), 10, ReportId::query_answer});
}

void mid_43_subid_1(const mid_msg_rec& /*msg*/) {
  constexpr uint8_t cards_held_board_running = 0x3F;
  write_slot_resets(cards_held_board_running);
  // The same flag that the reset button sets; this command also writes the reset lines, cuts line
  // power and turns off the module LEDs.
  SCP_HALT = true;
  for (const Slot slot : card_slots) {
    cut_line_power(slot);
    if (!is_universal(slot)) continue;
    for (const Module module : modules_of(slot)) uni_led_off(module);
  }
  rtl_printf("\nSP Service is halted. ");
}

}  // namespace sp
