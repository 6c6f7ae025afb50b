// How the driver names a chip and a channel, what its operations answer, and what it knows of each chip.
#pragma once

#include <span>

#include "os/bytes.h"
#include "platform/rtos.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/reset_lines.h"

namespace sp::dxt {

using Words = std::span<uint16_t>;
using ConstWords = std::span<const uint16_t>;

constexpr unsigned chips_per_module = 2;
constexpr unsigned channels_per_chip = 2;

// Of a module in slot 1 or 2.
struct Chip : Number<Chip, uint8_t> {
  using Number::Number;
  static constexpr unsigned count = Module::count * chips_per_module;

  constexpr Chip(Module module, unsigned number) : Number(module.value * chips_per_module + number) {}
  constexpr Module module() const { return Module(value / chips_per_module); }
  constexpr unsigned number() const { return value % chips_per_module; }

  // The format's first conversions take slot, module place and chip.
  template <class... Values>
  void print(const char* format, Values... values) const {
    rtl_printf(format, module().slot().value, module().place(), number(), values...);
  }
};

// One channel of a chip.
struct Line : Number<Line, uint8_t> {
  using Number::Number;

  constexpr Line(Chip chip, unsigned channel) : Number(chip.value * channels_per_chip + channel) {}
  constexpr explicit Line(HwPort port)
      : Number(Module(port.slot(), 0).value * PORT_NUMBER + port.position()) {}

  constexpr Chip chip() const { return Chip(value / channels_per_chip); }
  constexpr uint8_t channel() const { return value % channels_per_chip; }
  constexpr HwPort port() const { return port_at(chip().module(), value % PORT_NUMBER); }

  // The format's first conversions take slot, module place, chip and channel.
  template <class... Values>
  void print(const char* format, Values... values) const {
    chip().print(format, channel(), values...);
  }

  // The same for a format that leaves the module place out.
  template <class... Values>
  void print_briefly(const char* format, Values... values) const {
    rtl_printf(format, port().slot().value, chip().number(), channel(), values...);
  }
};

constexpr Range<Chip> chips_of(Module module) { return {Chip(module, 0), chips_per_module}; }
constexpr Range<Line> lines_of(Chip chip) { return {Line(chip, 0), channels_per_chip}; }
constexpr Range<Line> lines_of(Module module) { return {Line(Chip(module, 0), 0), PORT_NUMBER}; }

inline bool is_fitted(Module module) {
  return is_universal(module.slot()) && unicardtb[module] == CardType::duslic;
}
inline bool is_running(Module module) { return UNI_INIT_END[module] == InitState::running; }

// A chip that is being brought up takes no command but the bring-up's: one more word in its inbox spoils the
// download. One that the MP's restart holds in reset takes none either: waiting on its inbox would hold up
// the thread, and with it the release of that very reset and every line's reports, for a second a command.
inline bool takes_commands(Module module) { return is_running(module) && !is_restarting(module); }

// A module's state after one of its chips has restarted by itself.
constexpr InitState awaiting_recovery{3};

template <class Visitor>
void for_each_running_module(Visitor visit) {
  for (const Slot slot : card_slots) {
    if (!is_universal(slot)) continue;
    for (const Module module : modules_of(slot)) {
      if (is_fitted(module) && is_running(module)) visit(module);
    }
  }
}

template <class Visitor>
void for_each_running_line(Visitor visit) {
  for_each_running_module([&visit](Module module) {
    for (const Line line : lines_of(module)) visit(line);
  });
}

// The numbers appear in the console's lines.
enum class Status : int {
  pcm_channel_failed = -1,
  ok = 0,
  inbox_full = 2,
  not_written = 3,
  no_reply = 4,
  read_failed = 5,
  no_event = 6,
  no_revision = 7,
  transfer_stalled = 10,
  image_not_sent = 11,
  firmware_silent = 12,
  firmware_failed = 13,
  bad_patch = 14,
  bad_coefficient_set = 17,
  block_failed = 18,
  coefficients_failed = 19,
  event_enable_failed = 20,
  wrong_state = 21,
  bad_receive_gain = 22,
  bad_transmit_gain = 23,
  mode_not_allowed = 24,
  mode_undefined = 25,
  line_not_disabled = 26,
  line_type_undefined = 27,
  pcm_unsupported = 28,
  empty_block = 30,
  cid_coefficients_failed = 31,
  no_mutex = 32,
  too_many_events = 33,
};

constexpr bool failed(Status status) { return status != Status::ok; }

// A failed check is printed, and the code goes on.
inline bool check(bool holds, const char* expression, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
  if (!holds) rtl_printf("\r\n%s:%d: Assertion %s failed!\n\r", file, line, expression);
  return holds;
}

constexpr void assign_bits(uint16_t& word, uint16_t mask, uint16_t bits) {
  word = (word & ~mask) | (bits & mask);
}
constexpr void assign_flag(uint16_t& word, uint16_t flag, bool on) { assign_bits(word, flag, on ? flag : 0); }

// Every bring-up starts it afresh.
struct dxt_dev_rec {
  struct {
    bool firmware_loaded;
    bool started;  // its ready event has come, so that another tells of a restart
    bool initialised;
    bool pcm_configured;
  } dev_flags;

  uint8_t rev_code;
  uint16_t fw_version;
  uint16_t device_id;
  bool cap_asdsp, cap_dtmfr, cap_mwi, cap_as;

  uint16_t reg6_shadow, reg8_shadow, reg10_shadow;
  bool idle_ext;
};

inline constinit Table<Chip, dxt_dev_rec> dxt_dev{};

// The console sets these.
inline bool TRACE_DXT_SPI_DATA = false;
inline bool TRACE_DXT_INTERRUPT = false;
inline bool TRACE_DXT_OPMODE = false;

// No console command reaches these; a debugger does.
inline bool TRACE_DXT_INITIAL = false;
inline bool TRACE_DXT_MWI = false;
inline bool TRACE_DXT_CIDTX = false;

}  // namespace sp::dxt
