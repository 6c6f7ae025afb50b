// What the link layer knows of each line and of the terminals on it. The 50 ms thread writes it.
#pragma once

#include "sp_app/dli/numbering.h"
#include "sp_app/dli/terminal_types.h"

namespace sp {

enum class LinkState : uint8_t { down = 0, set_up = 1, up = 2 };
enum class CtiState : uint8_t { unknown = 0, down = 12, up = 13 };
enum class TerminalState : uint8_t { absent = 0, up = 2 };

namespace link_flag {
constexpr uint8_t reset = 0x01;         // lost or restarted: its terminals must be reported down
constexpr uint8_t acknowledged = 0x02;  // since the last poll
constexpr uint8_t out_of_step = 0x04;   // new frames wait until the terminal's answer gives its number
constexpr uint8_t not_alive = 0x08;     // the terminal has stopped repeating its type
}  // namespace link_flag

// Counts 200 ms ticks, and runs out on the one that finds it at 0.
template <uint8_t Reload, uint8_t Limit>
struct LinkTimer {
  uint8_t ticks = 0;
  uint8_t expiries = 0;

  void reload() { ticks = Reload; }
  void restart() { *this = {Reload, 0}; }

  // True when it has run out too often.
  bool tick() {
    if (ticks-- != 0) return false;
    reload();
    if (++expiries < Limit) return false;
    expiries = 0;
    return true;
  }
};

constexpr uint8_t t2Value = 10;
constexpr uint8_t optT1Cnt = 3;
constexpr uint8_t t3Value = 20;
constexpr uint8_t optT3Cnt = 3;

struct DeviceRecord {
  TerminalType type = TerminalType::none;

  // A type or status is believed only when it is repeated.
  uint8_t last_value = 0xFF;
  uint8_t repeats = 0;

  uint8_t version_delay = 0;  // seconds
  uint8_t version_requests = 0;
};

struct dli_link_rec {
  LinkState state = LinkState::down;
  uint8_t oldest_unacknowledged = 0;  // V(A)
  uint8_t next_to_send = 0;           // V(S)
  LinkTimer<t2Value, optT1Cnt> ack_timer;
  LinkTimer<t3Value, optT3Cnt> supervision_timer;
  uint8_t set_ups = 0;  // in a row, while up
  uint8_t rejects = 0;
  os::Bits flags;
  uint8_t polls_unanswered = 0;  // while out of step

  std::array<DeviceRecord, devices_per_link> devices;
  uint8_t type_announcements = 0;
  bool capable = false;  // of carrying a CTI module
  CtiState cti = CtiState::unknown;
  CtiState cti_reported = CtiState::unknown;  // what the MP was last told of the module
  bool takes_long_frames = false;
  bool sends_long_frames = false;

  // As the console shows it.
  std::array<uint8_t, 20> image() const;
};

inline constinit PerLink<dli_link_rec> lTb{};
inline constinit PerTerminal<TerminalState> DL3STS{};

}  // namespace sp
