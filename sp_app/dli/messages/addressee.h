// Which station a phone message is for. A message for any other kind of port is dropped without a word.
#pragma once

#include "sp_app/core/mp_command.h"
#include "sp_app/dli/terminals.h"

namespace sp {

inline std::optional<HwPort> digital_station(SystemPort port, DigitalPort kind = DigitalPort::phone) {
  const auto station = hardware_port(port);
  return station && CHK_VMSorDGP(*station) == kind ? station : std::nullopt;
}

inline std::optional<HwPort> addressed_phone(const mid_msg_rec& msg, size_t least_data = 0) {
  return msg.data_length() >= least_data ? digital_station(msg.port()) : std::nullopt;
}

constexpr unsigned most_phones_in_slot = 16;

// The stations that a broadcast or a refresh walks; hybrids and universal cards have other ports among them.
inline Range<HwPort> phone_stations(Slot slot) {
  if (!has_digital_lines(slot)) return ports_of(slot, 0);
  return ports_of(slot, is_board_dlm(slot) ? PORT_NUMBER : most_phones_in_slot);
}

template <class Visit>
void for_activated_stations(Visit visit) {
  for (const Slot slot : all_slots) {
    if (!LP_CARD_STS[slot]) continue;
    for (const HwPort station : phone_stations(slot)) visit(station);
  }
}

// The daughter board's phones are refreshed whether or not the MP has activated it.
template <class Visit>
void for_refreshed_stations(Visit visit) {
  for (const Slot slot : all_slots) {
    if (!LP_CARD_STS[slot] && !is_board_dlm(slot)) continue;
    for (const HwPort station : phone_stations(slot)) visit(station);
  }
}

}  // namespace sp
