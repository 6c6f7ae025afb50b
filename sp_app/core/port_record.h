// The record of every hardware port. The threads share it without a lock: each field has one writer, and a
// reader tolerates a value that is one tick old. What only one driver needs stays in that driver's tables.
#pragma once

#include "os/bytes.h"
#include "platform/io.h"
#include "sp_app/core/card_types.h"
#include "sp_app/core/numbers.h"

namespace sp {

// The bits of timer_run. While one is set, a periodic job counts its timer up; the timers wrap at 256.
namespace timer_bit {
constexpr uint8_t tmr_20ms = 0x02;  // station ports only
constexpr uint8_t tmr_50ms = 0x04;
constexpr uint8_t tmr_100ms = 0x10;
constexpr uint8_t tmr_100ms_b = 0x20;
constexpr uint8_t tmr_1s = 0x40;
constexpr uint8_t tmr_100ms_c = 0x80;
}  // namespace timer_bit

// What a call leaves in the record. Stations and trunks give the flag bytes and states their own meanings.
struct CallState {
  // Hook and dial-pulse detector
  uint8_t digit;
  uint8_t dp_timer;
  uint8_t dp_state;
  uint8_t dp_debounce;
  uint8_t dp_pulses;

  uint8_t state;
  os::Bits line_flags;
  os::Bits port_flags;
  os::Bits hook_events;
  uint8_t ring_trip;

  os::Bits timer_run;
  uint8_t tmr_20ms;
  uint8_t tmr_50ms;
  uint8_t tmr_100ms;
  uint8_t tmr_100ms_b;
  uint8_t tmr_100ms_c;
  uint8_t tmr_1s;

  // Ring cadence or timed line action
  uint8_t cad_pattern;
  uint8_t cad_step;
  uint8_t cad_phase;
  uint8_t cad_timer;
  uint8_t duration;
  uint8_t mp_seq;  // the MP's task or sequence byte, returned in the end report

  // Trunk signalling
  uint8_t wink_count;
  uint8_t sig_count;
  uint8_t sig_a;
  uint8_t sig_b;
  os::Bits trk_flags;
  os::Bits request;
  uint8_t trk_debounce;

  // What the call has last written to a trunk card's registers, which a reset of the card wipes
  uint8_t told_line;
  uint8_t told_path;
  os::Bits told;  // which of the two, and the relays that are on
};

struct port_rec : CallState {
  PhysicalAddress reg_addr;  // of the line circuit
  HwPort hno;
  uint16_t chip_ch;
  CardType port_kind;
  uint8_t port_attr;  // gain class
  bool attr_changed;
  bool busy;  // a codec register read is under way: hook detection and ringing keep off
  uint8_t loopback;

  os::Bits mwi_state;
  bool cid_ring_req;  // caller ID is wanted with the ringing now ordered
  bool cid_started;   // the first ring burst is over, so caller ID may go
  bool offhook;       // as the line chip last reported

  uint8_t trk_led;
  uint8_t led_timer;
};

// One of a port's timers.
struct PortTimer {
  uint8_t bit;
  uint8_t CallState::*counter;

  void start(CallState& port) const {
    port.*counter = 0;
    port.timer_run.set(bit);
  }
  void stop(CallState& port) const { port.timer_run.clear(bit); }
  bool running(const CallState& port) const { return port.timer_run.has(bit); }
  void tick(CallState& port) const {
    if (running(port)) ++(port.*counter);
  }
};

constexpr PortTimer timer_20ms{timer_bit::tmr_20ms, &CallState::tmr_20ms};
constexpr PortTimer timer_50ms{timer_bit::tmr_50ms, &CallState::tmr_50ms};
constexpr PortTimer timer_100ms{timer_bit::tmr_100ms, &CallState::tmr_100ms};
constexpr PortTimer timer_100ms_b{timer_bit::tmr_100ms_b, &CallState::tmr_100ms_b};
constexpr PortTimer timer_100ms_c{timer_bit::tmr_100ms_c, &CallState::tmr_100ms_c};
constexpr PortTimer timer_1s{timer_bit::tmr_1s, &CallState::tmr_1s};

extern PerPort<port_rec> porttb;
extern port_rec porttb_opt;  // the option board's port

inline void porttb_allclr(port_rec& port) { static_cast<CallState&>(port) = {}; }
void table_clear(Slot slot);

// Start-up: the fixed fields of every record, from the card classes.
void ini_porttb();

// The same for a card that has come in. It keeps port_attr, which the MP may have set.
void address_ports(Slot slot);

// The kinds of a slot's ports, from its card type or its modules.
void init_id(Range<HwPort> ports, CardType kind);
void ini_table(Slot slot);
void ini_uni_table(Slot slot);

// A module's records before it is brought up.
void ini_porttb_slot(Module module);

// Repairs of the fixed fields, for db_regen.
void porttb_gen();
void portid_gen();

}  // namespace sp
