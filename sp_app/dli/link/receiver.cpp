// Takes frames from a link's received bytes: runs the handshake, checks acknowledgements, and passes events
// and texts on. The terminal's frames are not numbered, and we acknowledge none of them.
#include "platform/rtos.h"
#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/link/frames.h"
#include "sp_app/dli/link/link_layer.h"
#include "sp_app/dli/link/long_text.h"
#include "sp_app/dli/qdasl/line_state.h"

namespace sp {
namespace {

using frame::Kind;

constexpr uint8_t RST_CNT = 2;
constexpr uint8_t optRejCnt = 3;

struct Frame {
  Kind kind = Kind::none;  // also for one that was cut short
  uint8_t control = 0;
  uint8_t length = 0;
  std::array<uint8_t, frame::longest_payload> payload{};
};

unsigned payload_length(Kind kind, uint8_t control) {
  if (kind == Kind::event) return 1;
  return kind == Kind::long_frame ? frame::count_in(control) : 0;
}

Kind expected_kind(const dli_link_rec& record, uint8_t control) {
  const Kind kind = frame::kind_of(control);
  if (is_one_of(kind, Kind::set_up, Kind::set_up_acknowledge)) return kind;
  if (record.state != LinkState::up) return Kind::none;
  return kind == Kind::long_frame && !record.takes_long_frames ? Kind::none : kind;
}

// Nothing while the frame is incomplete; it then waits in the ring for the next pass.
std::optional<Frame> take_frame(dli_byte_ring_rec& bytes, dli_link_rec& record) {
  if (bytes.empty()) return std::nullopt;
  Frame taken{expected_kind(record, bytes.peek()), bytes.peek()};
  const unsigned length = payload_length(taken.kind, taken.control);
  if (taken.kind == Kind::long_frame) record.set_ups = 0;
  if (bytes.size() <= length) return std::nullopt;

  bytes.drop();
  for (; taken.length < length && frame::is_payload(bytes.peek()); bytes.drop())
    taken.payload[taken.length++] = bytes.peek();
  if (taken.length < length) taken.kind = Kind::none;
  return taken;
}

void forget_types(dli_link_rec& record) {
  for (DeviceRecord& device : record.devices) device.type = TerminalType::none;
}

// A handshake step ends every mark but the link reset, which waits for its report: a backlog of set-ups taken
// in one pass would otherwise end it before the terminals are reported down.
void start_afresh(dli_link_rec& record) { record.flags.keep_only(link_flag::reset); }

void answer_set_up(Link link, dli_link_rec& record) {
  sendFrame(ControlFrame::set_up_acknowledge, link);
  record.ack_timer.restart();
  record.state = LinkState::set_up;
}

void while_down(Link link, dli_link_rec& record, const Frame& received) {
  if (received.kind != Kind::set_up) return;
  answer_set_up(link, record);
  start_afresh(record);
  forget_types(record);
}

void while_setting_up(Link link, dli_link_rec& record, const Frame& received) {
  if (received.kind == Kind::set_up) {
    answer_set_up(link, record);
  } else if (received.kind == Kind::set_up_acknowledge) {
    record.state = LinkState::up;
    record.oldest_unacknowledged = record.next_to_send = 0;
    record.rejects = 0;  // carried over, they would make this link's first REJ give up its frames
    record.ack_timer.reload();
    record.supervision_timer.restart();
    record.set_ups = 0;
    forget_types(record);
  } else {
    return;
  }
  start_afresh(record);
  record.capable = frame::is_capable(received.control);
}

// One set-up alone may be noise.
void take_set_up(Link link, dli_link_rec& record, uint8_t control) {
  if (++record.set_ups < RST_CNT) return;
  dgp_txq[link].clear();
  answer_set_up(link, record);
  if (TRACE_DLI16K_0) rtl_printf("\n ITRF sio: %x ", link.value);
  record.flags.set(link_flag::reset | link_flag::acknowledged);
  drop_unfinished(link);
  forget_types(record);
  record.capable = frame::is_capable(control);
}

void note_answer(dli_link_rec& record) {
  record.ack_timer.restart();
  record.set_ups = 0;
}

unsigned outstanding_before(const dli_link_rec& record, uint8_t number) {
  return frame::distance(record.oldest_unacknowledged, number);
}

void acknowledge_up_to(dli_link_rec& record, uint8_t number) {
  record.oldest_unacknowledged = number;
  record.flags.set(link_flag::acknowledged);
  record.rejects = 0;
}

bool is_out_of_step(const dli_link_rec& record) { return record.flags.has(link_flag::out_of_step); }

// The third REJ in a row leaves its count standing until the terminal's answer says how it went.
bool sent_last_time(const dli_link_rec& record) { return record.rejects >= optRejCnt; }

void ask_number(Link link, dli_link_rec& record) {
  record.flags.set(link_flag::out_of_step);
  record.polls_unanswered = 0;
  sendFrame(ControlFrame::poll, link);
}

// What is outstanding is lost. The terminal's number is the next, so that none that it took is used again;
// it is asked once more until its answer agrees.
void take_terminal_number(Link link, dli_link_rec& record, uint8_t number) {
  record.oldest_unacknowledged = record.next_to_send = number;
  record.rejects = 0;
  ask_number(link, record);
}

// Out of step, the terminal's answer decides. A number ahead of our window is taken; one short of the frames
// sent a last time gives them up. Any other lies in the window, and the link is in step again: what the
// answer asks for is then done as ever, so that a frame outstanding at a stale REJ still goes again when
// lost. Until our poll has left the ring, what comes cannot answer it: a REJ that the line repeats changes
// nothing then. True when the answer has been dealt with here.
bool settle_number(Link link, dli_link_rec& record, uint8_t number) {
  note_answer(record);
  if (!dgp_txq[link].empty()) return true;
  const unsigned outstanding = outstanding_before(record, record.next_to_send);
  const unsigned from = outstanding_before(record, number);
  if (from > outstanding || (from < outstanding && sent_last_time(record))) {
    take_terminal_number(link, record, number);
    return true;
  }
  record.flags.clear(link_flag::out_of_step);
  if (from < outstanding) return false;
  acknowledge_up_to(record, number);
  return true;
}

void take_ready(Link link, dli_link_rec& record, uint8_t number) {
  if (is_out_of_step(record) && settle_number(link, record, number)) return;
  if (outstanding_before(record, number) > outstanding_before(record, record.next_to_send)) return;
  acknowledge_up_to(record, number);
  note_answer(record);
}

// The third REJ without an RR sends what is outstanding a last time, and new frames wait until the
// terminal's answer says whether it got through: taken back at once, the numbers would leave a terminal
// that took those frames ahead of us, refusing all that we send. A REJ outside the window may be stale or
// come from a terminal that is ahead; its number cannot tell, so the terminal is asked.
void take_reject(Link link, dli_link_rec& record, uint8_t number) {
  if (is_out_of_step(record) && settle_number(link, record, number)) return;
  note_answer(record);
  if (outstanding_before(record, number) >= outstanding_before(record, record.next_to_send))
    return ask_number(link, record);
  record.flags.set(link_flag::acknowledged);
  retrans_frame(link, number);
  if (++record.rejects >= optRejCnt) ask_number(link, record);
}

void while_up(Link link, dli_link_rec& record, const Frame& received) {
  switch (received.kind) {
    case Kind::set_up: return take_set_up(link, record, received.control);
    case Kind::ready: return take_ready(link, record, frame::number_in(received.control));
    case Kind::reject: return take_reject(link, record, frame::number_in(received.control));
    case Kind::set_up_acknowledge:  // the terminal's keep-alive
      record.supervision_timer.restart();
      return note_answer(record);
    case Kind::event:
      dgptb[link].push({received.control, received.payload[0]});
      record.set_ups = 0;
      return;
    case Kind::long_frame: return collect_text(terminal_of(link), {received.payload.data(), received.length});
    case Kind::none: return;
  }
}

using StateHandler = void (*)(Link, dli_link_rec&, const Frame&);
constexpr StateHandler state_handlers[] = {while_down, while_setting_up, while_up};

}  // namespace

// Bounded, because the interrupt may go on adding bytes.
void linkRxProc(Link link) {
  dli_link_rec& record = lTb[link];
  for (size_t frames = 0; frames < dli_byte_ring_rec::capacity; ++frames) {
    const auto received = take_frame(dgp_rxq[link], record);
    if (!received) return;
    state_handlers[os::raw(record.state)](link, record, *received);
  }
}

}  // namespace sp
