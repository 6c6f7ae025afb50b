// What the driver keeps for each line.
#pragma once

#include "os/ring.h"
#include "sp_app/sli_service/caller_id.h"
#include "sp_app/sli_service/duslic/chip.h"

namespace sp::dxt {

// The chip's own modes.
enum class OpMode : uint8_t { disabled = 0, ring_burst = 1, standby = 2, active = 3, fxo = 4 };

// The payload of command::operating_mode.
struct OpModeWord {
  static constexpr uint16_t reversed = 0x8000;
  static constexpr uint16_t high_level = 0x4000;
  static constexpr uint16_t message_waiting = 0x0800;  // turns a ring burst into the lamp signal
  static constexpr uint16_t mode_field = 0x000F;

  uint16_t value;

  OpMode mode() const { return static_cast<OpMode>(value & mode_field); }
  void set_mode(OpMode mode) { assign_bits(value, mode_field, os::raw(mode)); }
};

constexpr size_t ring_config_words = 9;
constexpr size_t basic_config_words = 12;

// The payloads of the commands that are changed by a few bits and sent again. One whose write has failed
// stays as it was meant to be.
struct CachedCommands {
  OpModeWord dxt_opmode_cmd;
  std::array<uint16_t, 13> dxt_sdd8_cmd;  // prepared, but never sent
  std::array<uint16_t, 2> dxt_gain_cmd;
  std::array<uint16_t, ring_config_words> dxt_ring_cfg_cmd;
  uint16_t dxt_mod1_cmd;  // likewise
  std::array<uint16_t, 2> dxt_pcm_ch_cmd;
  uint16_t dxt_dtmfr_ctrl_cmd;
  uint16_t dxt_dtmfr_coef_cmd;
  uint16_t dxt_cidgen_cmd;
  std::array<uint16_t, 8> dxt_ciddata_cmd;
  std::array<uint16_t, 3> dxt_cidcoef_cmd;
  bool gnd_fault_dis;
};

enum class CidState : uint8_t { set_up, transmit, transmit_end };

// What is under way on the line. The event service raises the requests, and the periodic jobs serve them.
struct LineActivity {
  mdmf_cid_msg cid_msg;
  bool cid_ready;
  bool cid_tx_active;
  uint8_t cid_tick;
  uint8_t cid_sent;
  uint8_t cid_standard;
  CidState cid_tx_state;

  bool mwi_pending;
  bool ring_config_lent;  // the chip holds the lamp's ring configuration

  bool pcm_switch_req, pcm_on_req, pcm_switch_refused;
  bool dtmfr_switch_req, dtmfr_on_req, dtmfr_switch_refused;
  bool fed_at_off_hook;  // the loop closed on a line that no fault or order had disabled
  bool closed_unfed;     // the loop closed on a disabled line, and no operating mode has been sent since
  bool mode_due;         // the chip refused the operating mode that the cache holds

  bool thermal_fault;
  bool thermal_recovery;
  uint8_t thermal_ticks;
};

struct dxt_error_entry {
  uint32_t thermal_faults;
  uint32_t over_currents;
  uint32_t ground_keys;
  uint32_t ground_faults;
  uint32_t command_errors;
  uint32_t clock_failures;
  uint32_t thermal_recoveries;
};

using dxt_dtmf_ring_entry = os::Ring<uint8_t, 16>;

inline constinit PerPort<CachedCommands> cached_commands{};
inline constinit PerPort<LineActivity> line_activity{};
inline constinit PerPort<dxt_error_entry> dxt_error_info{};
inline constinit PerPort<dxt_dtmf_ring_entry> dxt_dtmf_buf{};  // from the event service to the 10 ms job

inline CachedCommands& cache_of(Line line) { return cached_commands[line.port()]; }
inline LineActivity& activity_of(Line line) { return line_activity[line.port()]; }

}  // namespace sp::dxt
