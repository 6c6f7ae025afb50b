// The data link (Q.921): multiple-frame operation on SAPI 0, with the window of one frame that a basic
// access has. A link is set up when there is something to send, and this end never releases it.
#include "isdn_kit/q921/link.h"

#include <utility>

#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/timer.h"
#include "isdn_kit/entities.h"
#include "isdn_kit/primitives.h"
#include "isdn_kit/q921/frame.h"
#include "isdn_kit/state_table.h"

namespace brm::q921 {
namespace {

constexpr uint32_t t200_ms = 1000;   // for an answer
constexpr uint32_t t203_ms = 10000;  // of silence
constexpr uint8_t n200 = 3;          // repetitions
constexpr size_t queue_limit = 24;

enum class State : uint8_t { stopped, no_tei, awaiting_tei, released, establishing, established, recovering };
using enum State;

constexpr EnumSet<State> up{established, recovering};

struct Link {
  State state = stopped;
  uint8_t nai = 0;
  AccessMode mode = AccessMode::user;
  bool multipoint = false;
  uint8_t tei = group_tei;

  uint8_t vs = 0;
  uint8_t va = 0;
  uint8_t vr = 0;
  uint8_t repetitions = 0;
  bool has_been_up = false;  // since it was last released
  bool peer_busy = false;
  bool reject_sent = false;
  MsgQueue messages;  // the first stays until it is acknowledged
  EntityTimer timer;  // T200 or T203, which never run together

  bool line_active = false;
  MsgQueue frames;  // waiting for the line

  bool has_tei() const { return tei != group_tei; }
  bool awaits_acknowledgement() const { return vs != va; }
};

std::array<Link, access_count> links;

uint8_t successor(uint8_t number) { return (number + 1) % sequence_modulus; }

Msg primitive(const Link& link, Entity to, uint8_t code, os::ConstBytes data = {}) {
  return make_primitive(Entity::dl_d, to, link.nai, code, data);
}

void transmit(Link& link, const Frame& frame) {
  FrameBuffer buffer;
  Msg msg = primitive(link, Entity::ph_d, PH_DA_RQ, encode_frame(frame, link.mode, buffer));
  if (link.line_active) return o_send_message(std::move(msg));
  if (link.frames.size() < queue_limit) link.frames.push(std::move(msg));
  o_send_message(primitive(link, Entity::mph, PH_ACT_RQ));
}

void command(Link& link, FrameType type) {
  transmit(link, {.type = type, .poll = true, .tei = link.tei, .nr = link.vr});
}

void respond(Link& link, FrameType type, const Frame& to) {
  transmit(link, {.type = type, .role = Role::response, .poll = to.poll, .tei = link.tei, .nr = link.vr});
}

// While the pools run low the peer is asked to keep its messages. It polls until that has passed.
FrameType receiver_state() { return congestion_busy() ? FrameType::rnr : FrameType::rr; }

// Sends the next message if the window allows it, or else runs the timer that fits.
void proceed(Link& link) {
  if (link.state != established || link.awaits_acknowledgement()) return;
  const stack_msg* const next = link.peer_busy ? nullptr : link.messages.peek();
  if (next != nullptr) {
    transmit(link, {.type = FrameType::information,
                    .tei = link.tei,
                    .ns = link.vs,
                    .nr = link.vr,
                    .information = next->data()});
    link.vs = successor(link.vs);
  }
  link.timer.start(link.messages.empty() && !link.peer_busy ? t203_ms : t200_ms, 0);
}

void poll_peer(Link& link) {
  command(link, link.state == establishing ? FrameType::sabme : receiver_state());
  link.timer.start(t200_ms, 0);
}

void establish(Link& link) {
  link.state = establishing;
  link.repetitions = 0;
  poll_peer(link);
}

// Nobody can tell whether an unacknowledged message arrived, so it is not repeated on the fresh link, and
// neither is what was to follow it.
void begin_operation(Link& link) {
  if (link.awaits_acknowledgement()) link.messages.clear();
  link.state = established;
  link.vs = link.va = link.vr = 0;
  link.peer_busy = link.reject_sent = false;
  if (std::exchange(link.has_been_up, true)) o_send_message(primitive(link, Entity::ns, DL_RESET_IN));
  proceed(link);
}

void release(Link& link) {
  link.state = link.has_tei() ? released : no_tei;
  link.has_been_up = false;
  link.vs = link.va;
  link.messages.clear();
  link.timer.stop();
  o_send_message(primitive(link, Entity::ns, DL_RELEASE_IN));
}

// A point-to-point link that was in use is tried again and again. A multipoint one waits for the next call.
void fail(Link& link) {
  const bool retry_pending = link.state == released && link.timer.running();
  const bool was_in_use = link.state != released || retry_pending;
  release(link);
  if (was_in_use && !link.multipoint) link.timer.start(t203_ms, 0);
}

// False for a number that acknowledges what was never sent.
bool acknowledge(Link& link, uint8_t nr) {
  if (nr == link.va) return true;
  if (nr != link.vs) return false;
  link.va = nr;
  link.messages.pop().reset();
  return true;
}

void accept_sabme(Link& link, const Frame& frame) {
  respond(link, FrameType::ua, frame);
  if (link.state != establishing) begin_operation(link);
}

void accept_ua(Link& link, const Frame& frame) {
  if (frame.poll) begin_operation(link);
}

void accept_disc(Link& link, const Frame& frame) {
  respond(link, FrameType::ua, frame);
  release(link);
}

void refuse_disc(Link& link, const Frame& frame) { respond(link, FrameType::dm, frame); }

void accept_refusal(Link& link, const Frame& frame) {
  if (frame.poll) fail(link);
}

void accept_invitation(Link& link, const Frame& frame) {
  if (!frame.poll) establish(link);
}

void reset(Link& link, const Frame& /*frame*/) { establish(link); }

void accept_supervision(Link& link, const Frame& frame) {
  link.peer_busy = frame.type == FrameType::rnr;
  if (frame.role == Role::command && frame.poll) respond(link, receiver_state(), frame);
  if (!acknowledge(link, frame.nr)) return establish(link);
  const bool go_back =
      link.state == recovering ? frame.role == Role::response && frame.poll : frame.type == FrameType::rej;
  if (go_back) {
    link.state = established;
    link.vs = link.va;
  }
  proceed(link);
}

void accept_information(Link& link, const Frame& frame) {
  if (congestion_busy()) {
    respond(link, FrameType::rnr, frame);
  } else if (frame.ns == link.vr) {
    Msg message = primitive(link, Entity::ns, DL_DATA_IN, frame.information);
    if (!message) return;
    link.vr = successor(link.vr);
    link.reject_sent = false;
    respond(link, FrameType::rr, frame);
    o_send_message(std::move(message));
  } else if (!link.reject_sent) {
    link.reject_sent = true;
    respond(link, FrameType::rej, frame);
  } else if (frame.poll) {
    respond(link, FrameType::rr, frame);
  }
  if (!acknowledge(link, frame.nr)) return establish(link);
  proceed(link);
}

constexpr Transition<State, FrameType, void(Link&, const Frame&)> on_frame[] = {
    {{released, establishing, up}, FrameType::sabme, accept_sabme},
    {{released, establishing}, FrameType::disc, refuse_disc},
    {{released, established}, FrameType::dm, accept_invitation},
    {establishing, FrameType::ua, accept_ua},
    {establishing, FrameType::dm, accept_refusal},
    {recovering, FrameType::dm, reset},
    {up, FrameType::information, accept_information},
    {up, FrameType::rr, accept_supervision},
    {up, FrameType::rnr, accept_supervision},
    {up, FrameType::rej, accept_supervision},
    {up, FrameType::disc, accept_disc},
    {up, FrameType::frmr, reset},
    {up, FrameType::rejected, reset},
};

// A line's report that it has gone down is lost when it comes while the pools are empty, and then no answer
// comes at all: the line is asked for again before the next frame goes out.
void doubt_line(Link& link) { link.line_active = false; }

// A report that the line came up may also be read long after it went down again, behind a loss that the
// reader had no message for. So a link at rest asks for the line again before it is set up, or before it
// asks for a TEI: layer 1 has the driver answer at once where the line is up.
void set_up(Link& link) {
  doubt_line(link);
  establish(link);
}

// Only a terminal can ask for a TEI: the network has nobody to talk to until one does.
void ask_for_tei(Link& link) {
  Msg request = link.mode == AccessMode::user ? primitive(link, Entity::mdl, MDL_ASSIGN_IN) : Msg{};
  if (!request) return release(link);
  doubt_line(link);
  link.state = awaiting_tei;
  o_send_message(std::move(request));
}

void enquire(Link& link) {
  link.state = recovering;
  link.repetitions = 1;
  poll_peer(link);
}

void repeat_enquiry(Link& link) {
  if (link.repetitions++ == n200) return establish(link);
  poll_peer(link);
}

// A terminal that gets no answer gives up its TEI, which the network may no longer know.
void repeat_sabme(Link& link) {
  if (link.repetitions++ < n200) return poll_peer(link);
  if (link.multipoint && link.mode == AccessMode::user) link.tei = group_tei;
  doubt_line(link);
  fail(link);
}

enum class Event : uint8_t { message_queued, timeout };

constexpr Transition<State, Event, void(Link&)> on_event[] = {
    {no_tei, Event::message_queued, ask_for_tei},
    {released, Event::message_queued, set_up},
    {established, Event::message_queued, proceed},

    {released, Event::timeout, set_up},
    {establishing, Event::timeout, repeat_sabme},
    {established, Event::timeout, enquire},
    {recovering, Event::timeout, repeat_enquiry},
};

void handle(Link& link, Event event) {
  if (const auto* row = find_transition(on_event, link.state, event)) row->action(link);
}

// A terminal may come with a TEI that is set by hand, or that it was given before a module restart.
bool admits_newcomer(const Link& link, const Frame& frame) {
  return link.multipoint && link.mode == AccessMode::network && frame.type == FrameType::sabme &&
         frame.tei != group_tei && (link.state == no_tei || link.state == released);
}

void receive(Link& link, const Frame& frame) {
  if (frame.type == FrameType::ui) {
    if (frame.sapi == management_sapi && frame.tei == group_tei && link.multipoint) {
      o_send_message(primitive(link, Entity::mdl, MDL_UNIT_DATA_IN, frame.information));
    } else if (frame.sapi == signalling_sapi && (frame.tei == group_tei || frame.tei == link.tei)) {
      o_send_message(primitive(link, Entity::ns, DL_UNIT_DATA_IN, frame.information));
    }
    return;
  }
  if (frame.sapi != signalling_sapi) return;
  if (admits_newcomer(link, frame)) assign_tei(link.nai, frame.tei);
  if (frame.tei != link.tei) return;
  if (const auto* row = find_transition(on_frame, link.state, frame.type)) row->action(link, frame);
}

void line_changed(Link& link, bool active) {
  link.line_active = active;
  if (active) {
    while (!link.frames.empty()) o_send_message(link.frames.pop());
  } else {
    link.frames.clear();
    fail(link);
  }
}

void serve(Link& link, Msg msg) {
  if (msg->from == Entity::timer) {
    if (link.timer.accept(*msg)) handle(link, Event::timeout);
    return;
  }
  switch (msg->code) {
    case PH_ACT_IN: return line_changed(link, true);
    case PH_DEA_IN: return line_changed(link, false);
    case PH_DA_IN:
      if (const auto frame = decode_frame(msg->data(), link.mode)) receive(link, *frame);
      return;
    case DL_UNIT_DATA_RQ: return transmit(link, {.type = FrameType::ui, .information = msg->data()});
    case DL_DATA_RQ:
      if (link.messages.size() < queue_limit) link.messages.push(std::move(msg));
      return handle(link, Event::message_queued);
    default: return;
  }
}

}  // namespace

bool start_link(uint8_t nai, AccessMode mode, std::optional<uint8_t> fixed_tei) {
  stop_link(nai);
  Link& link = links[nai];
  if (!link.timer.allocate(Entity::dl_d, nai)) return false;
  link.mode = mode;
  link.multipoint = !fixed_tei;
  link.tei = fixed_tei.value_or(group_tei);
  link.state = fixed_tei ? released : no_tei;
  return true;
}

void stop_link(uint8_t nai) {
  Link& link = links[nai];
  link.state = stopped;
  link.tei = group_tei;
  link.vs = link.va;
  link.has_been_up = link.line_active = false;
  link.messages.clear();
  link.frames.clear();
  link.timer.stop();
}

std::optional<uint8_t> tei_of(uint8_t nai) {
  return links[nai].has_tei() ? std::optional{links[nai].tei} : std::nullopt;
}

void assign_tei(uint8_t nai, uint8_t tei) {
  Link& link = links[nai];
  link.tei = tei;
  if (link.state == awaiting_tei) return establish(link);
  link.state = released;
}

void remove_tei(uint8_t nai) {
  if (links[nai].state == awaiting_tei) doubt_line(links[nai]);
  links[nai].tei = group_tei;
  release(links[nai]);
}

void send_tei_message(uint8_t nai, os::ConstBytes message) {
  transmit(links[nai], {.type = FrameType::ui, .sapi = management_sapi, .information = message});
}

}  // namespace brm::q921

namespace brm {

void dl(Msg msg) {
  if (msg->nai >= access_count) return;
  q921::Link& link = q921::links[msg->nai];
  if (link.state != q921::stopped) q921::serve(link, std::move(msg));
}

void dl_var_init() {
  for (uint8_t nai = 0; nai < access_count; ++nai) q921::links[nai].nai = nai;
}

}  // namespace brm
