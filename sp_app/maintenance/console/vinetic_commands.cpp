// The VXT commands. Most of them end without a word when the slot holds no running card.
#include <algorithm>
#include <cstring>

#include "platform/rtos.h"
#include "sp_app/maintenance/console/commands.h"
#include "sp_app/sli_service/vinetic/bring_up.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/supervision.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::console {
namespace {

using namespace vxt;

constexpr uint32_t measuring_usec = 2000;

constexpr struct {
  const char* label;
  Field field;
  bool is_signed;
} measured_values[] = {
    {"VlineRing", Measurement::VlineRing, true}, {"VlineTip", Measurement::VlineTip, true},
    {"Vlim", Measurement::Vlim, true},           {"ITrans", Measurement::ITrans, true},
    {"Ilong", Measurement::Ilong, true},         {"Slic Temperature", Measurement::temperature, true},
    {"Iring", Measurement::Iring, false},        {"Vring", Measurement::Vring, false},
    {"TtxReal", Measurement::TtxReal, false},    {"TtxImag", Measurement::TtxImag, false},
    {"TtxLen", Measurement::TtxLen, false},      {"Ittx", Measurement::Ittx, false},
    {"Vttx", Measurement::Vttx, false},          {"Vbat", Measurement::Vbat, true},
};

bool holds_card(Slot slot) { return all_slots.contains(slot) && has_card(slot); }
unsigned channel_count(Slot slot) { return traits(cardtb[slot]).stations; }

// Of the card that word 2 names; none unless it runs.
Range<HwPort> running_channels(const CommandLine& line) {
  const Slot slot(line.dec8(2));
  return holds_card(slot) && is_running(slot) ? channels_of(slot) : ports_of(board_slot, 0);
}

std::optional<HwPort> running_channel(const CommandLine& line, int32_t number) {
  for (const HwPort port : running_channels(line)) {
    if (static_cast<int32_t>(port.position()) == number) return port;
  }
  return std::nullopt;
}

void print_value(HwPort port, const char* label, int value) {
  rtl_printf("\r\n[VXT] S:0x%02X C:0x%02X %s : %d", port.slot().value, port.position(), label, value);
}

void show_slics(const CommandLine& line) {
  const Slot slot(line.dec8(2));
  if (!holds_card(slot)) return rtl_printf("\r\nSLI3 is not installed at slot %d.", slot.value);
  SlicStatus status;
  if (failed(fetch(whole_chip(slot), status)))
    return rtl_printf("\r\n[SP] VXT SLOT %d CmdRead Error.", slot.value);
  rtl_printf("\r\n[SP] VXT SLOT %d SLIC Status : 0x%02X", slot.value, status.get(SlicStatus::fitted));
}

void set_gain(const CommandLine& line) {
  const Slot slot(line.hex8(2));
  const uint8_t number = line.hex8(3);
  if (!holds_card(slot)) return rtl_printf("\r\nSlot:0x%02X has no SLI3 card.", slot.value);
  if (number >= channel_count(slot)) {
    return rtl_printf("\r\nOnly ch 0x00~0x%02X are available.", channel_count(slot) - 1);
  }

  // The technician names the directions from the other end than the driver does.
  const int16_t tx = vxt_ato_gain(line[4]).value;
  const int16_t rx = vxt_ato_gain(line[5]).value;
  const Gain gain{.TxGain = rx, .RxGain = tx, .nDiv = 1};
  const HwPort port = port_at(slot, number);
  if (failed(VXT_ALM_TxRxGain_Set(port, gain)))
    return print_channel("\r\nSLOT:0x%02X Ch:0x%02X Gain Set Error.", port);
  rtl_printf("\r\nSLOT:0x%02X Ch:0x%02X Gain Set TxGain:%d, RxGain:%d, nDiv:%d", slot.value, number, tx, rx,
             gain.nDiv);
}

void show_temperatures(const CommandLine& line) {
  for (const HwPort port : running_channels(line)) {
    const auto values = read_measurement(port);
    if (values) print_value(port, "Slic Temperature", values->get_signed(Measurement::temperature));
  }
}

void measure(const CommandLine& line) {
  const auto port = running_channel(line, line.dec(3));
  if (!port) return;
  if (failed(send(*port, MeasurementClear{}))) {
    return print_channel("\r\n[VXT] S:0x%02X C:0x%02X ContMeasClear Error.", *port);
  }
  rtl_usleep(measuring_usec);
  const auto values = read_measurement(*port);
  if (!values) return;
  for (const auto& row : measured_values) {
    const int value =
        row.is_signed ? values->get_signed(row.field) : static_cast<int>(values->get(row.field));
    rtl_printf("\r\n[VXT] S:0x%02X C:0x%02X %-17s: %d", port->slot().value, port->position(), row.label,
               value);
  }
}

void set_line_mode(const CommandLine& line) {
  const auto port = running_channel(line, line.dec8(3));
  const LineMode mode{line.dec8(4)};
  if (!port || mode > LineMode::special) return;
  if (failed(VXT_LL_ALM_Line_Mode_Set(*port, mode))) {
    return print_channel("\r\n[VXT] S:0x%02X C:0x%02X Line Mode Setting Error.", *port);
  }
  print_value(*port, "Line Mode was set to", os::raw(mode));
}

void show_ground_keys(const CommandLine& line) {
  for (const HwPort port : running_channels(line)) {
    print_value(port, "GK Count", static_cast<int>(channel(port).watch.gk_count));
  }
}

void trace_digits(const CommandLine& line) {
  if (!line.is_switch(2)) return;
  vxt_dtmf_trace_enable = line.enables(2);
  rtl_printf("\r\nVXT DTMF TRACE %s.", vxt_dtmf_trace_enable ? "ENABLED" : "DISABLED");
}

void trace_transfers(const CommandLine& line) {
  vxt_spi_trace_enable = line.enables(2);
  rtl_printf("\r\n[VXT] SPI TRACE %s.", vxt_spi_trace_enable ? "Enabled" : "Disabled");
}

bool is_below(uint8_t number, unsigned limit, const char* name) {
  if (number >= limit) rtl_printf("\r\nInput Error. %s <= %u", name, limit - 1);
  return number < limit;
}

void choose_traced_commands(const CommandLine& line) {
  const uint8_t cmd = line.dec8(3);
  if (!is_below(cmd, traced_commands, "CMD")) return;
  if (line[4] == "ALL") {
    for (auto& module : vxt_cmd_trace_contents[cmd]) std::ranges::fill(module, true);
    return rtl_printf("\r\n[VXT] SPI CMDTRACE CMD %02d ALL Enabled.", cmd);
  }

  const uint8_t mod = line.dec8(4);
  if (!is_below(mod, traced_modules, "MOD")) return;
  if (line[5] == "ALL") {
    std::ranges::fill(vxt_cmd_trace_contents[cmd][mod], true);
    return rtl_printf("\r\n[VXT] SPI CMDTRACE CMD %02d MOD %02d ALL Enabled.", cmd, mod);
  }

  const uint8_t ecmd = line.dec8(5);
  if (!is_below(ecmd, traced_extended_commands, "ECMD")) return;
  vxt_cmd_trace_contents[cmd][mod][ecmd] = true;
  rtl_printf("\r\n[VXT] SPI CMDTRACE CMD %02d MOD %02d ECMD %02d Enabled.", cmd, mod, ecmd);
}

void trace_commands(const CommandLine& line) {
  if (line.is_switch(2)) {
    vxt_cmd_trace_enable = line.enables(2);
    rtl_printf("\r\n[VXT] CMDTRACE TRACE %s.", vxt_cmd_trace_enable ? "Enabled" : "Disabled");
  } else if (line[2] == "SET") {
    choose_traced_commands(line);
  } else if (line[2] == "CLEAR") {
    std::memset(vxt_cmd_trace_contents, 0, sizeof vxt_cmd_trace_contents);
    rtl_printf("\r\n[VXT] SPI SUB TRACE CONTENTS CLEARED.");
  }
}

void toggle_recovery(const CommandLine& /*line*/) {
  vxt_init_recovery_enable = !vxt_init_recovery_enable;
  rtl_printf("\r\nvxt_init_recovery_enable = %d", vxt_init_recovery_enable);
}

void check_long_loops(const CommandLine& line) {
  vxt_longloop_check_enable = line.enables(2);
  rtl_printf("\r\n[VXT] Long Loop Check was %s.", vxt_longloop_check_enable ? "Enabled" : "Disabled");
}

constexpr ConsoleCommand commands[] = {
    {"SLIC", always, show_slics},
    {"TEMP", always, show_temperatures},
    {"MEASURE", at_least<4>, measure},
    {"GKCOUNT", always, show_ground_keys},

    {"GAIN", always, set_gain},
    {"LINEMODE", at_least<5>, set_line_mode},
    {"RECOVERY", always, toggle_recovery},
    {"LOOPCHK", always, check_long_loops},

    {"DTMFT", always, trace_digits},
    {"SPITRACE", always, trace_transfers},
    {"CMDTRACE", always, trace_commands},
};

}  // namespace

void run_vinetic_command(const CommandLine& line) { run_command(commands, line, 1); }

}  // namespace sp::console
