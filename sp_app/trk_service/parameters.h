// What the MP configures of the trunks: a record for each port, and a few settings for all of them.
#pragma once

#include "sp_app/core/port_record.h"

namespace sp {

// How a tie line or a DID trunk says that it is ready for digits. The MP may send any byte.
enum class StartType : uint8_t {
  immediate = 0,
  incoming_wink = 1,  // outgoing calls start at once
  wink = 2,
  unsupervised = 3,  // no answer and no release is signalled
  e_lead = 4,        // the called end acknowledges with its lead
};

// Any other value switches both detectors off.
enum class Charging : uint8_t { reversal = 0, meter_pulses = 1 };

struct trunk_param_rec {
  uint8_t ring_off_time;   // seconds
  uint8_t detection_time;  // of a ring or seizure: 50 ms ticks; on DID trunks 20 ms samples
  uint8_t debounce;        // of reversals and answers: mostly 100 ms ticks
  uint8_t loop_loss_time;  // 100 ms ticks
  uint8_t release_guard;   // 100 ms ticks
  uint8_t wink_length;     // 50 ms ticks
  StartType start_type;
  bool early_caller_id;  // it comes before the first ring
  Charging charging;
  uint8_t reversal_class;  // 0: reversals are steady; else the length of a reversal pulse
  uint8_t digit_pause;     // 100 ms ticks
  uint8_t first_path_code;
  uint8_t second_path_code;
  bool ring_reported;         // ring-down: the far end's ring during this call
  bool packed_path_register;  // it lies 16 behind the line register; no card of this system has that
};

// The loop_loss_time with which loop-start and DOD calls never end for lack of current.
constexpr uint8_t loop_unsupervised = 25;

inline PerPort<trunk_param_rec> portdb;

inline trunk_param_rec& parameters(const port_rec& port) { return portdb[port.hno]; }

inline bool DID_ID_table = false;  // the country uses the second DID variant

inline uint8_t make_ratio = 33;

// In 20 ms samples.
inline uint8_t METER_PULSE_MIN = 2;
inline uint8_t METER_PAUSE_MIN = 2;

// In seconds.
inline uint8_t rd_ring_off_check_tm = 12;
inline uint8_t rd_ring_on_duration = 30;

}  // namespace sp
