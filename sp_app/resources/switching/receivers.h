// The digit and tone receivers that the MP lends to ports: four in the switching device, ten on the DSP.
// Each has a ring with one producer, a sampler or the DSP client, which the main loop turns into reports.
#pragma once

#include "os/ring.h"
#include "sp_app/core/numbers.h"

namespace sp {

struct Receiver : Number<Receiver, uint8_t> {
  using Number::Number;
  static constexpr unsigned count = 14;
  static constexpr unsigned in_hardware = 4;

  constexpr bool is_hardware() const { return value < in_hardware; }
};

template <class Entry>
using PerReceiver = Table<Receiver, Entry>;

constexpr Range all_receivers{Receiver{0}, Receiver::count};
constexpr Range hardware_receivers{Receiver{0}, Receiver::in_hardware};

constexpr PerReceiver<Channel> MFR_PNO2CH = [] {
  PerReceiver<Channel> channels;
  for (const Receiver n : all_receivers)
    channels[n] = Channel(n.is_hardware() ? 0xA8 + n.value : 0x92 + n.value - Receiver::in_hardware);
  return channels;
}();

enum class ReceiverMode : uint8_t { digits = 0, tones = 1 };

// What the ring of a tone receiver holds.
namespace tone_code {
constexpr uint8_t other = 0;  // the first three come from the DSP
constexpr uint8_t busy = 1;
constexpr uint8_t unobtainable = 2;
constexpr uint8_t present = 2;  // from a hardware detector, for the cadence rules
constexpr uint8_t none = 15;
}  // namespace tone_code

constexpr uint8_t no_code = 0xFF;

// Lengths in 50 ms samples.
struct CadenceHalf {
  uint8_t on;
  uint8_t off;
};

// The flags are bytes of their own, so that no thread overwrites what another has just changed.
struct tone_rx_rec {
  os::Ring<uint8_t, 16> codes;
  Receiver number;
  ReceiverMode mode = ReceiverMode::digits;
  SystemPort port;
  bool in_use = false;

  // Under a diagnostic test, the first digit or tone is the result and frees the receiver.
  bool under_test = false;
  uint8_t diagnostic_type = 0;

  // Tone recognition
  uint8_t wanted_tone = 0;
  uint8_t count = 0;  // repeats of the last code, or the length of the current phase
  uint8_t last_code = no_code;
  bool repeat_timer_runs = false;
  uint8_t repeat_timer = 0;  // 100 ms ticks
  bool on_seen = false;
  bool off_seen = false;
  uint8_t half = 0;
  std::array<CadenceHalf, 2> cadence{};
};

inline constinit PerReceiver<tone_rx_rec> tonetb;
inline PerReceiver<bool> USE_DTMFR_CH;

// How soon a DSP tone event must be repeated, in 100 ms ticks. They follow the DSP's tone sets.
inline uint32_t msp_busy_tone_limit = 0;
inline uint32_t msp_nu_tone_limit = 0;

// The producers. Each does nothing unless the receiver is usable, in use and in that mode.
void receive_digit(Receiver n, uint8_t code);
void receive_tone(Receiver n, uint8_t code);  // also ends a diagnostic test

// Takes the receiver out of use and gives it an empty ring. The cadence lengths stay.
void reset_receiver(Receiver n, ReceiverMode mode, SystemPort port);

// Resets it and idles its channel.
void release_receiver(Receiver n);

void mfr_srv();

// The console's digit trace: what a receiver hears between its allocation and its release.
inline bool sys_res_dtmf_trace_enable = false;
inline bool sys_res_dtmf_trace_all_mfr = false;
inline uint16_t sys_res_dtmf_trace_mfr_no = 0;
void start_digit_trace(Receiver n);
void print_digit_trace(Receiver n);

}  // namespace sp
