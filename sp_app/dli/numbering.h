// A digital line is known by three numbers, which differ from one kind of card to the next:
//
//                       link           terminal          station (its HwPort)
//     16 lines, module  position       position          position
//     8 lines           position       2 x position + d  2 x position + d      d: device 0 or 1 of the line
//     hybrid            position       position          position + 8
//
// All three count from slot x 32.
#pragma once

#include "sp_app/core/card_tables.h"

namespace sp {

// A physical line with its chip port and its link protocol.
struct Link : Number<Link, uint16_t> {
  using Number::Number;
  static constexpr unsigned count = HwPort::count;

  constexpr Slot slot() const { return Slot(value / HwPort::per_slot); }
  constexpr unsigned position() const { return value % 16; }
};

// A phone or other device at the end of a link.
struct Terminal : Number<Terminal, uint16_t> {
  using Number::Number;
  static constexpr unsigned count = HwPort::count;

  constexpr Slot slot() const { return Slot(value / HwPort::per_slot); }
};

template <class Entry>
using PerLink = Table<Link, Entry>;
template <class Entry>
using PerTerminal = Table<Terminal, Entry>;

constexpr unsigned devices_per_link = 2;
constexpr Link no_link{0xFFFF};

constexpr Link link_at(Slot slot, unsigned position) { return Link(port_at(slot, position).value); }
constexpr Range<Link> links_of(Slot slot, unsigned count) { return {link_at(slot, 0), count}; }
constexpr Range<Link> links_of(Module module) { return {Link(port_at(module, 0).value), PORT_NUMBER}; }

// The lines of a digital card or of the daughter board; a universal card has them only on its modules.
inline Range<Link> links_of(Slot slot) { return links_of(slot, traits(cardtb[slot]).digital_lines); }

inline bool has_two_terminals(Link link) { return cardtb[link.slot()] == CardType::dli8; }

Terminal terminal_of(Link link, unsigned device = 0);
HwPort station_of(Terminal terminal);

// The port record that lends the link its timers.
HwPort port_of(Link link);

struct Attachment {
  Link link;
  unsigned device;
};

// Where a digital station hangs. For any other port the answer is within the tables, but means nothing.
Attachment attachment_of(HwPort station);

}  // namespace sp
