// The records on their way from the MP to a card with a processor. All of it belongs to the main loop.
#pragma once

#include "os/ring.h"
#include "sp_app/core/mp_command.h"

namespace sp {

// The first 32 bytes of a command, with the port as the card counts it.
struct RelayRecord {
  std::array<uint8_t, 32> bytes{};

  static RelayRecord of(const mid_msg_rec& msg, uint16_t port);
  static RelayRecord of(uint16_t port, uint16_t length, uint8_t id, uint8_t sub, os::ConstBytes data);

  // The cards want the high byte first.
  void turn_port();
  void turn_length();
};

using RelayQueue = os::Ring<RelayRecord, 256>;

// A queue outlives its card: what still waits goes to the next one in the slot.
extern PerSlot<RelayQueue> BRI_TABLE;

// While a card is being loaded, records are relayed whatever its mode.
namespace load_state {
constexpr uint8_t requested = 0x01;
constexpr uint8_t loading = 0x02;
constexpr uint8_t over = 0x04;
}  // namespace load_state
inline PerSlot<os::Bits> PGM_LOAD_STATE;

inline bool is_being_loaded(Slot slot) { return PGM_LOAD_STATE[slot].has(load_state::loading); }

// The card has answered the link test.
inline PerSlot<bool> ipc_db;

// Tells a T1/E1 card to start the program that it has been sent.
void t1pri_down_start(Slot slot);

}  // namespace sp
