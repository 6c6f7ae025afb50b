#include "sp_app/dli/numbering.h"

namespace sp {
namespace {

// A hybrid card's analog stations come first.
unsigned stations_before(Slot slot) { return is_hybrid(cardtb[slot]) ? traits(cardtb[slot]).stations : 0; }

}  // namespace

Terminal terminal_of(Link link, unsigned device) {
  return Terminal(has_two_terminals(link) ? link.value + link.position() + device : link.value);
}

HwPort station_of(Terminal terminal) { return HwPort(terminal.value + stations_before(terminal.slot())); }

HwPort port_of(Link link) { return HwPort(link.value + stations_before(link.slot())); }

Attachment attachment_of(HwPort station) {
  const Link link(station.value - stations_before(station.slot()));
  if (cardtb[station.slot()] != CardType::dli8) return {link, 0};
  const unsigned position = link.position();
  return {Link(link.value - position + position / devices_per_link), position % devices_per_link};
}

}  // namespace sp
