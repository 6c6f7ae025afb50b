// The DXT and DGV commands. A line is named by three words: slot, module place and port.
#include "platform/rtos.h"
#include "sp_app/maintenance/console/commands.h"
#include "sp_app/maintenance/console/spare_switches.h"
#include "sp_app/sli_service/duslic/diagnostics.h"

namespace sp::console {
namespace {

using namespace dxt;

// What the technician may type, in whole dB.
struct Limits {
  const char* name;
  int lowest;
  int highest;

  bool admit(int value) const {
    const bool within = value >= lowest && value <= highest;
    if (!within) rtl_printf("\r\n[SP CLI] %s INPUT ERROR. RANGE %d~%d", name, lowest, highest);
    return within;
  }
};

constexpr Limits transmit_gain{"TX GAIN", -4, 24};
constexpr Limits receive_gain{"RX GAIN", -24, 1};
constexpr Limits dtmf_level{"DTMF MIN LEVEL", -40, 0};
constexpr Limits dtmf_twist{"DTMF MAX TWIST", 0, 12};

std::nullopt_t refuse(const char* reason) {
  rtl_printf("\r\n[SP CLI] %s", reason);
  return std::nullopt;
}

// These two read from word `first` on, and answer a wrong address themselves.
std::optional<Module> named_module(const CommandLine& typed, size_t first) {
  const Slot slot(typed.hex8(first));
  const uint8_t place = typed.hex8(first + 1);
  if (!all_slots.contains(slot)) return refuse("SLOT NUMBER INPUT ERROR.");
  if (!is_universal(slot)) return refuse("INPUT SLOT IS NOT UNI CARD.");
  if (place >= Module::per_slot) return refuse("LOC NUMBER INPUT ERROR.");
  const Module module(slot, place);
  if (!is_fitted(module)) return refuse("INPUT LOC IS NOT DuSLIC CARD.");
  return module;
}

std::optional<Line> named_line(const CommandLine& typed, size_t first) {
  const auto module = named_module(typed, first);
  const uint8_t port = typed.hex8(first + 2);
  if (!module) return std::nullopt;
  if (port >= PORT_NUMBER) return refuse("PORT NUMBER INPUT ERROR.");
  return Line(port_at(*module, port));
}

template <class Visitor>
void for_each_chip(Visitor visit) {
  for (const Chip chip : Range{Chip{0}, Chip::count}) {
    if (is_fitted(chip.module())) visit(chip);
  }
}

template <class Visitor>
void for_each_line(Visitor visit) {
  for_each_chip([&visit](Chip chip) {
    for (const Line line : lines_of(chip)) visit(line);
  });
}

// Most answers begin with the line's address.
template <class... Values>
void answer(Line line, const char* format, Values... values) {
  line.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X CH:%02X ");
  rtl_printf(format, values...);
}

template <class... Values>
void answer(Line line, Status status, const char* setting, const char* success, Values... values) {
  failed(status) ? answer(line, "%s Setting Error.", setting) : answer(line, success, values...);
}

const char* state_name(bool on) { return on ? "ENABLED" : "DISABLED"; }

void switch_trace(const CommandLine& typed) {
  static constexpr struct {
    std::string_view word;
    const char* name;
    bool* on;
  } traces[] = {
      {"DATA", "SPI DATA", &TRACE_DXT_SPI_DATA},
      {"INT", "INTERRUPT", &TRACE_DXT_INTERRUPT},
      {"OPMODE", "OPMODE", &TRACE_DXT_OPMODE},
  };
  for (const auto& trace : traces) {
    if (trace.word != typed[2] || !typed.is_switch(3)) continue;
    *trace.on = typed.enables(3);
    rtl_printf("\r\n[SP CLI] DuSLIC %s TRACE %s.", trace.name, state_name(*trace.on));
  }
}

bool admit_gains(int tx, int rx) { return transmit_gain.admit(tx) && receive_gain.admit(rx); }

void set_gains(Line line, int tx, int rx) {
  constexpr int tenths = 10;
  const Status status = DXT_LL_ALM_Volume_Set(line, {.receive = rx * tenths, .transmit = tx * tenths});
  answer(line, status, "Gain", "Gain Changed. TX:%d RX:%d", tx, rx);
}

// The escapes are the division sign in EUC-KR.
void show_gains(Line line) {
  const Gains& gains = dxt_gain_info[line.port()];
  answer(line, "Gain Value. TX:%d\241\30010 RX:%d\241\30010", gains.transmit, gains.receive);
}

void set_or_show_gains(const CommandLine& typed) {
  if (typed[2] == "ALL" && typed.count() >= 5) {
    const int tx = typed.dec(3);
    const int rx = typed.dec(4);
    if (admit_gains(tx, rx)) for_each_line([=](Line line) { set_gains(line, tx, rx); });
  } else if (typed[2] == "STATUS") {
    for_each_line(show_gains);
  } else if (typed.count() >= 7) {
    const auto line = named_line(typed, 2);
    if (line && admit_gains(typed.dec(5), typed.dec(6))) set_gains(*line, typed.dec(5), typed.dec(6));
  }
}

void set_dtmf_receiver(const CommandLine& typed) {
  const auto line = named_line(typed, 2);
  const int level = typed.dec(5);
  const int twist = typed.dec(6);
  if (!line || !dtmf_level.admit(level) || !dtmf_twist.admit(twist)) return;
  const Status status = DXT_DTMF_REC_COEF_SET(*line, level, twist);
  answer(*line, status, "DTMF COEF", "DTMF COEF Changed. LEVEL:%d TWIST:%d", level, twist);
}

template <void (*Dump)(Line)>
void show(const CommandLine& typed) {
  if (const auto line = named_line(typed, 2)) Dump(*line);
}

void switch_test_tone(const CommandLine& typed) {
  const auto line = named_line(typed, 3);
  const bool on = typed[2] == "ON";
  if (!line || (!on && typed[2] != "OFF")) return;
  const Status status = on ? DXT_TONE_GEN_TEST(*line) : DXT_TONE_GEN_DISABLE(*line);
  line->print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X CH:0x%02X TONE GENERATOR %s",
              failed(status) ? "CONTROL ERROR." : state_name(on));
}

void set_line_mode(const CommandLine& typed) {
  constexpr std::array modes{LineMode::disabled, LineMode::standby, LineMode::active, LineMode::ring_burst};
  const auto line = named_line(typed, 2);
  const uint8_t choice = typed.hex8(5);
  if (!line) return;
  if (choice >= modes.size()) {
    return rtl_printf("\r\n[SP CLI] Mode Input Error. 0:Disabled  1:Standby  2:Active  3:Ring Burst");
  }
  const Status status = DXT_LL_ALM_Line_Mode_Set(*line, modes[choice]);
  answer(*line, status, "ALM Line Mode", "Line Mode Set to 0x%02X", os::raw(modes[choice]));
}

void switch_speech_path(const CommandLine& typed) {
  const auto line = named_line(typed, 3);
  const bool on = typed.enables(2);
  if (!line) return;
  if (failed(DXT_LL_PCM_CH_Enable(*line, on))) {
    return line->print("\r\n[DXT] SLOT:%02X, LOC:%02X, CHIP:%02X, CH:%02X PCM MODE Setting Error");
  }
  line->print("\r\n[DXT] SLOT:%02X, LOC;%02X, CHIP:%02X, CH:%02X PCM %s", state_name(on));
}

void switch_pcm_test(const CommandLine& typed) {
  if (typed[2] == "D") {
    DXT_PCM_ONOFF_TEST_FLAG = false;
    rtl_printf("\r\n[DXT] PCM ON/OFF TEST END");
  } else if (!typed.enables(2) || typed.count() < 6) {
    refuse("INPUT ERROR");
  } else if (const auto line = named_line(typed, 3)) {
    DXT_PCM_ONOFF_TEST_SLOT = line->port().slot().value;
    DXT_PCM_ONOFF_TEST_LOC = line->chip().module().place();
    DXT_PCM_ONOFF_TEST_CHIP = line->chip().number();
    DXT_PCM_ONOFF_TEST_CH = line->channel();
    DXT_PCM_ONOFF_TEST_MODE = 0;
    DXT_PCM_ONOFF_TEST_FLAG = true;
    rtl_printf("\r\n[DXT] PCM ON/OFF TEST START");
  }
}

void reset_chip(const CommandLine& typed) {
  const auto module = named_module(typed, 2);
  const uint32_t number = typed.dec(4);  // a negative one is too high
  if (!module) return;
  if (number >= chips_per_module) return rtl_printf("\r\n[SP CLI] CHIP NUMBER INPUT ERROR.");
  const Chip chip(*module, number);
  chip.print("\r\n[SP DXT] SLOT:0x%02X LOC;0x%02X CHIP:0x%02X SW Reset Triggered.");
  reset_by_software(chip);
}

void show_counters(const char* name, const Table<Chip, uint32_t>& counters) {
  for_each_chip([&](Chip chip) {
    chip.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X %s Count. %d", name, counters[chip]);
  });
}

void show_restarts(const CommandLine& /*typed*/) { show_counters("Sleep", DXT_SLEEP_INFO); }
void show_faults(const CommandLine& /*typed*/) { show_counters("Fault", DXT_CHIP_FAULT_COUNTER); }

void set_gain_words(Line line, uint16_t tx, uint16_t rx, const char* success) {
  answer(line, DXT_LL_ALM_Volume_Set_by_Direct_Value(line, tx, rx), "Gain", success, tx, rx);
}

constexpr ConsoleCommand commands[] = {
    {"TRACE", always, switch_trace},
    {"STATUS", at_least<5>, show<DXT_READ_CH_STATUS>},
    {"BBD", at_least<5>, show<DXT_READ_BBD_DATA>},
    {"SLEEPINFO", always, show_restarts},
    {"FAULTINFO", always, show_faults},

    {"GAIN", at_least<3>, set_or_show_gains},
    {"DTMF", at_least<7>, set_dtmf_receiver},
    {"MUTE", at_least<6>, switch_test_tone},
    {"OPMODE", at_least<6>, set_line_mode},
    {"PCM", at_least<6>, switch_speech_path},
    {"PCMTEST", at_least<3>, switch_pcm_test},
    {"KILL", at_least<5>, reset_chip},
};

}  // namespace

void run_duslic_command(const CommandLine& line) {
  if (!run_command(commands, line, 1)) rtl_printf("\r\n[SP CLI] Command Error.%s", prompt);
}

void set_direct_gains(const CommandLine& line) {
  if (line[1] == "ALL" && line.count() >= 4) {
    for_each_line(
        [&](Line each) { set_gain_words(each, line.hex16(2), line.hex16(3), "Gain Changed. TX:%X RX:%XS"); });
  } else if (line.count() >= 6) {
    const auto named = named_line(line, 1);
    if (named) set_gain_words(*named, line.hex16(4), line.hex16(5), "Gain Changed. TX:%d RX:%d");
  }
}

}  // namespace sp::console
