// The maintenance console. The technician types at the MP, which forwards each line in 43/2.
#include "platform/rtos.h"
#include "sp_app/cards/card_commands.h"
#include "sp_app/core/report.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/diagnostics.h"
#include "sp_app/maintenance/console/commands.h"
#include "sp_app/maintenance/console/spare_switches.h"
#include "sp_app/maintenance/maintenance.h"
#include "sp_app/resources/switching/receivers.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/trk_service/trunks.h"

namespace sp::console {
namespace {

void complain(const char* text) { rtl_printf("\n---------        %s!!        -------------\n", text); }

bool switch_only(const CommandLine& line) { return line.count() == 2 && line.is_switch(1); }
bool port_and_switch(const CommandLine& line) { return line.count() == 3 && line.is_switch(2); }

void show_menu(const CommandLine& /*line*/) { help_command(); }

void show_version(const CommandLine& /*line*/) {
  const auto [year, month, day, major, minor, suffix, hour, minute] = PGM_VERSION;
  const bool released = suffix == ' ' || (suffix >= 'a' && suffix <= 'z');
  rtl_printf("[SP VERSION] %02X.%02X.%02X %02X:%02X %c%X.%02X%c", year, month, day, hour, minute,
             released ? 'V' : 'T', major, minor, suffix);
}

template <bool& Switch>
void set(const CommandLine& line) {
  Switch = line.enables(1);
}

void trace_station_codecs(const CommandLine& line) {
  SLI2_REG_VALUE = line.enables(1) ? CodecSetUp::traced : CodecSetUp::built_in;
}

void trace_spi(const CommandLine& line) {
  spi_trace_enable = line[1] == "ON";
  rtl_printf("\r\n[VXT] SPI TRACE %s.", spi_trace_enable ? "Enabled" : "Disabled");
}

void trace_receiver(uint16_t number) {
  if (number >= Receiver::count) {
    return rtl_printf("\r\nMFR Number Input Error. Decimal Range(0 ~ %u)", Receiver::count - 1);
  }
  sys_res_dtmf_trace_mfr_no = number;
  sys_res_dtmf_trace_all_mfr = false;
  sys_res_dtmf_trace_enable = true;
  rtl_printf("\r\n[SP] System Resource MFR Trace Enabled. Port:%d", number);
}

void trace_digits(const CommandLine& line) {
  if (line[1] == "D") {
    sys_res_dtmf_trace_enable = false;
    rtl_printf("\r\n[SP] System Resource MFR Trace Disabled.");
  } else if (line.enables(1) && line[2] == "ALL") {
    sys_res_dtmf_trace_all_mfr = true;
    sys_res_dtmf_trace_enable = true;
    rtl_printf("\r\n[SP] System Resource MFR Trace Enabled. Port:ALL");
  } else if (line.enables(1) && line.count() >= 3) {
    trace_receiver(line.dec(2));
  }
}

void test_time_switch(const CommandLine& line) {
  selfTSWTestStart = line.enables(1) ? SwitchTest::requested : SwitchTest::idle;
  TswTestCount = 0;
}

// A switch with the link that it applies to. The number may be one beyond the last link, which is never
// traced, and which a request is refused for when its turn comes.
template <bool& Switch, auto& Number, auto None>
void set_for_link(const CommandLine& line) {
  const uint8_t link = line.hex8(1);
  if (link > Link::count) return complain("port number Error");
  Switch = line.enables(2);
  Number = Switch ? decltype(None)(link) : None;
}

void change_value(const CommandLine& line) {
  const uint16_t value = line.hex16(1);
  if (value > UINT8_MAX) return complain("number error");
  changevalue = value;
}

void show_link_errors(const CommandLine& line) {
  const Slot slot(line.hex8(1));
  const uint16_t position = line.hex16(2);
  if (!all_slots.contains(slot)) return complain("SLOT number error");
  if (position >= HwPort::per_slot) return complain("PORT number error");

  const dli_error_rec& errors = dli_error[port_at(slot, position).value];
  rtl_printf("\nDLI ERROR STATE. SLOT:%d, PORT:%d", slot.value, position);
  rtl_printf("\nRX FULL ERROR  : %u", errors.rx_full);
  rtl_printf("\nPARITY ERROR   : %u", errors.parity);
  rtl_printf("\nWRONG DATA     : %u", errors.wrong_data);
  rtl_printf("\nWRONG PHONE ID : %u\n", errors.wrong_phone_id);
}

void restart_module(const CommandLine& line) {
  constexpr uint8_t reset_ticks = 40;
  const Slot slot(line.hex8(1));
  const uint8_t place = line.hex8(2);
  if (!all_slots.contains(slot) || place >= Module::per_slot) {
    return rtl_printf("\r\n[SP CLI] Input SLOT, LOC are not correct.");
  }
  const Module module(slot, place);
  UNI_INIT_END[module] = InitState::not_started;
  uni_reset_hw(module, reset_ticks);
  rtl_printf("\r\n[SP CLI] SLOT 0x%02X LOC 0x%02X Restart Triggered.", slot.value, place);
}

// As if the MP had sent 0B/2, so the card has the MP's number.
void restart_card(const CommandLine& line) {
  const uint8_t card = line.hex8(1);
  if (card >= Slot::count) return rtl_printf("\r\n[SP CLI] SLOT No Error.");
  mpsp_frame frame{};
  os::put_le16(frame, os::task_msg_hdr::length_at, os::task_msg_hdr::size + 2);
  frame[os::task_msg_hdr::size + 1] = card;
  mid_B_subid_2(mid_msg_rec(frame));
  rtl_printf("\r\n[SP CLI] SLOT 0x%02X Restart Triggered.", card);
}

constexpr uint8_t no_request = 0xFF;

constexpr ConsoleCommand commands[] = {
    {"HELP", always, show_menu},
    {"VER", always, show_version},
    {"DLIS", exactly<3>, show_link_errors},

    {"MSG", switch_only, set<MPSP_MSG_TRACE>},
    {"CID", switch_only, set<CID_PRINT_FLAG>},
    {"CONF", switch_only, set<CONF_TRACE>},
    {"DGP", switch_only, set<TRACE_DGP>},
    {"DGP00", switch_only, set<TRACE_DGP_00>},
    {"SLI2", switch_only, trace_station_codecs},
    {"TRK", switch_only, set<TRK_REG_VALUE>},
    {"MSP", switch_only, set<TRACE_MSP_MSG>},
    {"MMFR", switch_only, set<MFR_MSP_TRACE>},
    {"TSW", switch_only, set<TSW_TRACE>},
    {"DTMFT", at_least<2>, trace_digits},
    {"SPITRACE", always, trace_spi},
    {"INTRX", port_and_switch, set_for_link<DGP_RX_DATA, DGP_RX_DATA_NO, no_link>},
    {"INTTX", port_and_switch, set_for_link<DGP_TX_DATA, DGP_TX_DATA_NO, no_link>},
    {"CHVALUE", exactly<2>, change_value},

    {"TSWTEST", switch_only, test_time_switch},
    {"QACT", port_and_switch, set_for_link<QDASL_ACT, QDASL_ACT_PORTNO, no_request>},
    {"QDACT", port_and_switch, set_for_link<QDASL_DEACT, QDASL_DEACT_PORTNO, no_request>},
    {"RESTART1", at_least<3>, restart_module},
    {"RESTART2", at_least<2>, restart_card},

    {"DXT", at_least<2>, run_duslic_command},
    {"DGV", at_least<2>, set_direct_gains},
    {"VXT", always, run_vinetic_command},
};

}  // namespace
}  // namespace sp::console

void sp::mid_43_subid_2(const mid_msg_rec& msg) {
  using namespace console;
  const CommandLine line(msg.data_from(0));
  if (!line.is_legible()) return rtl_printf("\r\n[SP CLI] Input Error.%s", prompt);
  if (!run_command(commands, line, 0)) complain("Command error");
}
