// A trunk's line circuit: the registers of the older cards, and the operations that are the same to a state
// machine whether registers or a codec's pins carry them out.
#pragma once

#include "sp_app/core/port_record.h"

namespace sp::trunk {

// What a line register reads. A bit has several names, because it means something else on each kind of card.
namespace sense {
constexpr uint8_t ringing = 0x01;
constexpr uint8_t loop_current = 0x01;
constexpr uint8_t e_lead = 0x01;
constexpr uint8_t incoming_loop = 0x01;
constexpr uint8_t dod_polarity = 0x01;
constexpr uint8_t alarm_contact = 0x01;
constexpr uint8_t ring_down = 0x02;
constexpr uint8_t polarity = 0x08;
constexpr uint8_t meter_pulse = 0x08;
constexpr uint8_t tip_ground = 0x08;
constexpr uint8_t did_loop = 0x08;
constexpr uint8_t dod_current = 0x08;
}  // namespace sense

// What is written to it.
enum class Drive : uint8_t {
  idle = 0x00,
  did_feed = 0x10,
  closed = 0x11,  // on a tie line, the M lead
  listen = 0x40,  // for caller ID, with the loop open
  ring_ground = 0x40,
  dod_released = 0x40,
  dod_break = 0x41,
  dod_closed = 0x51,
  tie_answer = 0x51,
  did_answer = 0x80,
};

constexpr uint16_t path_register_offset = 0x1000;  // from the line register

// Registers beside the line register that are either all ones or all zeros.
enum class Relay : uint16_t { did_answer = 0x100, did_mode = 0x104, ring_send = 0x108 };

// Register cards only. An empty slot reads all ones, which is never a signal. What is written stays in the
// record, for tell_again().
bool senses(const port_rec& port, uint8_t signals);
void drive(port_rec& port, Drive value);
void send_pulses(const port_rec& port, uint8_t count);
void operate(port_rec& port, Relay relay, bool on);

// DID and ring-down circuits feed their line, so they have no loop to close.
inline bool feeds_line(const port_rec& port) {
  return is_one_of(port.port_kind, CardType::did, CardType::ring_down);
}

inline bool is_behind_codec(const port_rec& port) {
  return is_qslac_trunk(port.port_kind) || port.port_kind == CardType::trm;
}

// What the far end of a tie line or a DID trunk signals with.
inline uint8_t seizure_signal(const port_rec& port) {
  return port.port_kind == CardType::did ? sense::did_loop : sense::e_lead;
}

// The speech path. A codec's is always through, so all but send_path_codes leave such a port alone.
void connect_channel(port_rec& port);
void send_path_codes(port_rec& port);
void connect_path(port_rec& port);  // both of them
void disconnect_path(port_rec& port);

// A wink that we send ends with the M lead released and the channel connected, whether its time is over or
// a reset has cut it. A DID circuit has no M lead.
void end_wink(port_rec& port);

// A digit's break would be heard on the path, so the path is off while the digit runs. Its end connects it
// again, and a reset gives the call back the path that it had before; so this is not kept in the record.
void mute_path(const port_rec& port);

// A reset of a register card drops its relays and paths. A call whose loop it has opened, or whose ground
// it has lifted, is over for the exchange, and ends as its machine finds; any other, and an idle line that
// listens, is given back what it had written since it began.
bool ends_with_its_loop(const port_rec& port);
void tell_again(port_rec& port);

// For registers and codecs alike.
bool is_ringing(const port_rec& port);
bool may_be_ringing(const port_rec& port);  // also when the card does not answer
bool has_loop_current(const port_rec& port);
void close_loop(port_rec& port);
void open_loop(port_rec& port);

// The sample that holds the polarity bit; the one last accepted when the card does not answer.
uint8_t polarity_sample(const port_rec& port);

inline bool is_reversal(const port_rec& port, uint8_t sample, uint8_t bit = sense::polarity) {
  return ((sample ^ port.cad_pattern) & bit) != 0;
}

}  // namespace sp::trunk
