// The steps of a link pass, and what they ask of each other. All of it runs in the 50 ms thread.
#pragma once

#include "os/ring.h"
#include "sp_app/dli/link/link_record.h"

namespace sp {

struct LinkEvent {
  uint8_t control;
  uint8_t payload;
};

using dli_event_ring_rec = os::Ring<LinkEvent, 32>;

inline constinit PerLink<dli_event_ring_rec> dgptb{};  // from the receiver to the decoder
inline PerLink<uint8_t> baud_cnt;                      // changes of the line rate that brought no terminal

// What is due in this pass.
struct LinkTicks {
  bool T2Temp1;  // 200 ms
  bool T1Temp2;  // 1 s
};

// In this order, each over all the links of a card before the next.
void linkRxProc(Link link);
void link_confirm(Link link, LinkTicks due);
void link_prmtv(Link link);
void DLI2MP(Link link);
void linkTxProc(Link link, unsigned device);

// What the terminals of a link had begun to send before it was lost, or before they fell silent, is never
// glued to what they send afterwards.
void drop_unfinished(Link link);

// Frames of one byte. A set-up takes the place of all that is still unsent.
enum class ControlFrame : uint8_t { set_up, set_up_acknowledge, poll };
void sendFrame(ControlFrame kind, Link link);

// Sends the unacknowledged frames from `number` on again, in place of all that is still unsent.
void retrans_frame(Link link, uint8_t number);

// A new terminal is asked for its version twice, 3 s apart.
constexpr uint8_t version_request_count = 2;
constexpr uint8_t version_request_delay = 2;
void dgp_ver_request(Terminal terminal);

}  // namespace sp
