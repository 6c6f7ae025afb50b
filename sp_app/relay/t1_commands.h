// The mode of each T1/E1 span, and the line commands that wait for a span in channel-associated signalling.
#pragma once

#include "os/ring.h"
#include "sp_app/core/card_tables.h"

namespace sp {

constexpr unsigned channels_per_span = 32;

enum class Signalling : uint8_t { none = 0, pri = 170, cas = 204 };

constexpr Signalling signalling_of(SpanMode mode) {
  return mode >= SpanMode::t1_cas ? Signalling::cas : Signalling::pri;
}
inline Signalling first_span(Slot slot) { return signalling_of(t1_pri_id_flag_low[slot]); }

inline PerSlot<SpanMode> t1_pri_id_flag_high;  // of the second span

// The spans of a two-span card; none on any other.
inline PerSlot<Signalling> ROVAD2_PART1;
inline PerSlot<Signalling> ROVAD2_PART2;

inline bool has_rovad2_span(Slot slot, Signalling signalling) {
  return ROVAD2_PART1[slot] == signalling || ROVAD2_PART2[slot] == signalling;
}

bool is_cas_card(Slot slot);

// The four settings mean something only to the MP and the card.
enum class T1Command : uint8_t {
  seize = 1,
  release = 2,
  answer = 3,
  dial = 4,
  loop_test = 5,
  setting_6 = 6,
  flash = 7,
  setting_8 = 8,
  first_parameters = 9,
  second_parameters = 10,
  line_options = 11,
  setting_14 = 14,
  load = 15,
  setting_17 = 17,
  ram_test = 34,
  framer_test = 40,
  link_test = 73,
};

// In the order in which the fields reach the card.
struct t1_cmd_entry {
  T1Command command{};
  uint8_t param1 = 0;
  uint8_t value = 0;
  uint8_t channel = 0;
  uint8_t param4 = 0;
  uint8_t param5 = 0;
  uint8_t param6 = 0;
  uint8_t param7 = 0;
};

// The value with which a load command switches the card to its loader.
constexpr uint8_t enter_loader = 0xEE;

extern PerSlot<os::Ring<t1_cmd_entry, 256>> T1_TABLE;

// Queues the command for the port's slot and channel. It is dropped while 255 wait.
void queue_t1_command(LocalPort port, t1_cmd_entry entry);

}  // namespace sp
