// Sends a station's queued commands as numbered frames, at most three of them unacknowledged, and keeps a
// copy of each until its number comes round again. Only a REJ has a frame sent again; no time-out does.
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/command_queues.h"
#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/link/frames.h"
#include "sp_app/dli/link/link_layer.h"
#include "sp_app/dli/qdasl/line_state.h"

namespace sp {
namespace {

using dli_window_entry = dgp_cmd_entry;  // with its bytes as they were sent

constinit PerLink<std::array<dli_window_entry, frame::sequence_numbers>> WinTb{};

bool is_traced(Link link) { return SCP_TRACE == frame_trace && SCP_TRACE_PORT == link.value; }

uint8_t control_byte(Link link, uint8_t number) {
  const dli_window_entry& copy = WinTb[link][number];
  const bool as_long_frame = copy.long_frame && lTb[link].sends_long_frames;
  return frame::information(number, copy.count) | (as_long_frame ? frame::long_frame : 0);
}

void write_frame(Link link, uint8_t number) {
  dgp_txq[link].push(control_byte(link, number));
  for (const uint8_t byte : WinTb[link][number].payload()) dgp_txq[link].push(byte);
  lTb[link].ack_timer.reload();
}

// False when the entry must wait for room, in the ring or in the window.
bool send(Link link, unsigned device, dgp_cmd_entry entry) {
  dli_link_rec& record = lTb[link];
  const uint8_t number = record.next_to_send;
  if (dgp_txq[link].room() <= entry.count || frame::after(number) == record.oldest_unacknowledged)
    return false;

  if (device != 0) entry.bytes[0] |= frame::second_device;
  dli_window_entry& copy = WinTb[link][number] = entry;
  for (uint8_t& byte : copy.bytes) byte |= frame::payload_mark;
  write_frame(link, number);
  record.next_to_send = frame::after(number);

  if (is_traced(link)) {
    rtl_printf("\n%x ", control_byte(link, number));
    for (size_t i = 0; i < entry.count; ++i) rtl_printf("%x:%x ", entry.bytes[i], copy.bytes[i]);
  }
  return true;
}

template <class Queue>
void serve(Link link, unsigned device, Queue& queue, const char* name) {
  if (lTb[link].state != LinkState::up) return queue.clear();
  if (lTb[link].flags.has(link_flag::out_of_step)) return;
  queue.drain([&](const dgp_cmd_entry& entry) {
    if (is_traced(link)) {
      rtl_printf("\n%s)port#:%x iptr:%d  optr:%d  ", name, link.value, queue.entries().write_index(),
                 queue.entries().read_index());
    }
    return send(link, device, entry);
  });
}

}  // namespace

void linkTxProc(Link link, unsigned device) {
  const HwPort station = station_of(terminal_of(link, device));
  serve(link, device, EtcTb[station], "ETC");
  serve(link, device, lcdtb[station], "LCD");
}

// With the ring full the frame is dropped; the timers see to it that another follows.
void sendFrame(ControlFrame kind, Link link) {
  dli_byte_ring_rec& ring = dgp_txq[link];
  switch (kind) {
    case ControlFrame::set_up:
      ring.clear();
      ring.push(frame::set_up);
      break;
    case ControlFrame::set_up_acknowledge: ring.push(frame::set_up_acknowledge); break;
    case ControlFrame::poll: ring.push(frame::poll(lTb[link].next_to_send)); break;
  }
}

void retrans_frame(Link link, uint8_t number) {
  dgp_txq[link].clear();
  for (; number != lTb[link].next_to_send; number = frame::after(number)) write_frame(link, number);
}

}  // namespace sp
