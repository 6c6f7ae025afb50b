// Sends and measures the winks of tie lines and DID trunks, in ticks of 50 ms.
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/line.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

// Quiet ticks before the wink leave the port waiting. The first quiet tick after it ends the wait,
// and wink_count keeps the length: 4 means about 200 ms.
void measure_wink(port_rec& port) {
  if (senses(port, seizure_signal(port))) {
    ++port.wink_count;
  } else if (port.wink_count != 0) {
    port.line_flags.clear(line_flag::await_wink);
  }
}

void send_wink(port_rec& port) {
  // A count of 3 holds the wink for three ticks, and the fourth ends it. For a did port only the
  // time is kept here.
  if (port.wink_count-- == 0) return end_wink(port);
  if (port.port_kind != CardType::did) drive(port, Drive::closed);
}

void WINK_drive(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (port.line_flags.has(line_flag::await_wink)) {
      measure_wink(port);
    } else if (port.line_flags.has(line_flag::send_wink)) {
      send_wink(port);
    }
  }
}

void drive_by_first_kind(Range<HwPort> ports) {
  // The first port's kind stands for the whole range, so ports of mixed kinds must be passed one
  // at a time.
  if (is_one_of(porttb[*ports].port_kind, CardType::em4, CardType::did)) WINK_drive(ports);
}

}  // namespace

void wink_txrx() {
  for_each_running_slot([](Slot slot) {
    if (CARDID[slot] == CardClass::packed_trunk) {
      for (const HwPort port : circuits_of(slot)) drive_by_first_kind({port, 1});
    } else if (receives_digits(slot)) {
      WINK_drive(circuits_of(slot));
    } else {
      for_each_trunk_module(slot, drive_by_first_kind);
    }
  });
}

}  // namespace sp
