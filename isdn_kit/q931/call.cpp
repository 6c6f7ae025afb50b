/*
 * Keeps the call records of an access and turns each step of a call into a Q.931 message for the
 * data link or a primitive for call control. A record is looked up by connection id or call
 * reference, and an idle one is filled in when no call matches. For a new call, open_outgoing or
 * open_incoming then completes the address, and enter makes the record live by giving it a state.
 * What was sent or received leaves its cause and channel in the record, where later messages of
 * the same call find them.
 */
#include "isdn_kit/q931/call.h"

#include <algorithm>

#include "isdn_kit/primitives.h"
#include "isdn_kit/q931/elements.h"

namespace brm::q931 {
namespace {

// What a state is on one side of the interface: its number in a STATUS message, and how long it may last.
struct Aspect {
  uint8_t number;
  uint8_t seconds = 0;  // 0: without limit
};

struct StateInfo {
  State state;
  Aspect user;
  Aspect network;
};

constexpr uint8_t t301 = 180, t302 = 15, t303 = 4, t304_user = 30, t304_network = 20, t305 = 30, t308 = 4;
constexpr uint8_t t310 = 40, t313 = 4, t318 = 4, t319 = 4, t_hold = 4, t_retrieve = 4;

// The caller of a broadcast SETUP gives up without a word, so an offer that nobody answers must end here.
constexpr uint8_t t_offer = 30;

// The rows follow the order of State, because aspect_of uses the state as an index. Both sides
// share a row but see the call from opposite ends: in delivered, a user reports 4 and the network
// 7, and either waits 180 seconds.
constexpr StateInfo states[] = {
    {State::idle, {0}, {0}},
    {State::initiated, {1, t303}, {6, t303}},
    {State::overlap_sending, {2, t304_user}, {25, t304_network}},
    {State::outgoing_proceeding, {3, t310}, {9, t310}},
    {State::delivered, {4, t301}, {7, t301}},
    {State::connect_indication, {10}, {8, t313}},
    {State::present, {6, t_offer}, {1, t_offer}},
    {State::overlap_receiving, {25, t302}, {2, t302}},
    {State::incoming_proceeding, {9}, {3}},
    {State::received, {7}, {4}},
    {State::connect_request, {8, t313}, {10}},
    {State::active, {10}, {10}},
    // The peer's hold or retrieve waits for the MP, which may take its time: a refusal from here would leave
    // the two out of step for the rest of the call. The peer bounds its own wait.
    {State::hold_request, {10, t_hold}, {10, t_hold}},
    {State::hold_indication, {10}, {10}},
    {State::retrieve_request, {10, t_retrieve}, {10, t_retrieve}},
    {State::retrieve_indication, {10}, {10}},
    {State::suspend_request, {15, t319}, {15, t319}},
    {State::resume_request, {17, t318}, {17, t318}},
    {State::disconnect_request, {11, t305}, {12, t305}},
    {State::disconnect_indication, {12}, {11}},
    {State::release_request, {19, t308}, {19, t308}},
};

// Stops the build when a row is out of place, which would give a call the number and time limit of
// another state.
static_assert([] {
  uint8_t index = 0;
  return std::all_of(std::begin(states), std::end(states),
                     [&](const StateInfo& info) { return os::raw(info.state) == index++; });
}());

// The MP numbers its own calls from 1 upward.
constexpr uint8_t first_incoming_id = 128;
constexpr uint8_t incoming_ids = nil_byte - first_incoming_id;

Aspect aspect_of(const Call& call) {
  const StateInfo& info = states[os::raw(call.state)];
  return call.access->is_network() ? info.network : info.user;
}

// A primitive can hold more than some of the messages that it stands for. Above all, the cause alone tells
// call control a refusal from an acknowledgement.
IeSet elements_of(MessageType type) {
  switch (type) {
    case MessageType::connect_ack: return {Ie::channel, Ie::facility, Ie::display};
    case MessageType::release:
    case MessageType::release_complete: return IeSet::all_but(Ie::progress);
    case MessageType::hold_ack:
    case MessageType::retrieve_ack:
    case MessageType::suspend_ack:
    case MessageType::resume_ack: return IeSet::all_but(Ie::cause);
    default: return IeSet::all();
  }
}

bool clears(MessageType type) {
  return type == MessageType::disconnect || type == MessageType::release ||
         type == MessageType::release_complete;
}

bool refuses(MessageType type) {
  return type == MessageType::hold_reject || type == MessageType::retrieve_reject ||
         type == MessageType::suspend_reject || type == MessageType::resume_reject;
}

// Idle records are passed over because they still hold the id and reference of their last use.
Call* find_call(Access& access, auto matches) {
  for (Call& call : access.calls) {
    if (call.state != State::idle && matches(call)) return &call;
  }
  return nullptr;
}

Call* find_id(Access& access, uint8_t conn_id) {
  return find_call(access, [=](const Call& call) { return call.conn_id == conn_id; });
}

Call* find_reference(Access& access, std::optional<CallReference> reference) {
  return find_call(access, [=](const Call& call) { return call.reference == reference; });
}

bool is_idle(const Call& call) { return call.state == State::idle; }

// There always is one, because the last is never given to a call.
Call& idle_record(Access& access, uint8_t conn_id, std::optional<CallReference> reference) {
  // The record stays idle until enter gives it a state, so the next lookup without a match may
  // fill in the same one again. Timer and repetition are not reset here: enter sees to them.
  Call& call = *std::find_if(access.calls.begin(), access.calls.end(), is_idle);
  call.access = &access;
  call.conn_id = conn_id;
  call.reference = reference;
  call.offered_to_all = false;
  call.channel = ie::channel::none;
  call.cause = Cause::normal_unspecified;
  call.overdue.reset();
  call.undoing = false;
  call.suspension_overdue = false;
  return call;
}

// The record about to be opened is itself still idle, so one more must be left beside it. Of the
// nine records, the eighth call finds two idle and is let in; a ninth finds one and is refused.
bool has_room(const Access& access) {
  return access.in_service && std::count_if(access.calls.begin(), access.calls.end(), is_idle) > 1;
}

// Only a value between none and any names a definite channel. Others leave the earlier choice in
// place.
void note_channel(Call& call, uint8_t selection) {
  if (selection > ie::channel::none && selection < ie::channel::any) call.channel = selection;
}

// The top bit marks the last byte of a field, so cause 16 goes out as 0x90.
void add_cause(MessageWriter& message, const Call& call, Cause cause) {
  constexpr uint8_t at_user = 0x80, at_private_network = 0x81;
  const uint8_t content[] = {call.access->is_network() ? at_private_network : at_user,
                             os::low_byte(0x80 | os::raw(cause))};
  message.add(cause_id, content);
}

void add_cause(NsWriter& primitive, Cause cause) {
  primitive.add_counted(Ie::cause, {0, 0, 0, os::high_nibble(os::raw(cause)), os::low_nibble(os::raw(cause))},
                        {});
}

// Puts together what add_cause splits for call control: class 6 and value 6 make cause 102. The
// mask keeps the result below 128.
Cause cause_from(uint8_t cause_class, uint8_t value) {
  return static_cast<Cause>((cause_class & 7) << 4 | os::low_nibble(value));
}

MsgHeader to_call_control(const Call& call, NsCode code) {
  return {Entity::ns, Entity::cc, call.access->nai, ns_sapi, call.conn_id, code};
}

// Without a free message the indication is dropped and the caller is not told. The message is cut
// to the size that the writer used.
void indicate_with(const Call& call, NsCode code, auto add_elements) {
  Msg msg = alloc_msg_with_buffer(to_call_control(call, code));
  if (!msg) return;
  NsWriter primitive{code, msg->area()};
  add_elements(primitive);
  msg->resize(primitive.size());
  o_send_message(std::move(msg));
}

}  // namespace

Call& call_with_id(Access& access, uint8_t conn_id) {
  Call* const call = find_id(access, conn_id);
  return call != nullptr ? *call : idle_record(access, conn_id, {});
}

Call& call_with_reference(Access& access, std::optional<CallReference> reference) {
  Call* const call = find_reference(access, reference);
  return call != nullptr ? *call : idle_record(access, call_independent_id, reference);
}

// References and ids go round, so that a late word about one call is not taken for the next.
bool open_outgoing(Call& call) {
  Access& access = *call.access;
  if (!has_room(access)) return false;
  // The search passes over idle records, and this call is still one. Had enter come first, each
  // reference tried would be found on the call itself and the loop would not end. The same holds
  // for open_incoming.
  do {
    // Runs from 1 to the highest and never gives 0: after the highest the remainder is 0, and the
    // next reference is 1.
    access.last_reference = access.last_reference % CallReference::highest + 1;
    call.reference = CallReference{access.last_reference};
  } while (find_reference(access, call.reference) != nullptr);
  return true;
}

bool open_incoming(Call& call) {
  Access& access = *call.access;
  if (!has_room(access)) return false;
  do {
    call.conn_id = first_incoming_id + access.incoming_count;
    access.incoming_count = (access.incoming_count + 1) % incoming_ids;
  } while (find_id(access, call.conn_id) != nullptr);
  return true;
}

void enter(Call& call, State state) {
  call.state = state;
  // Only these two states have a message to repeat. As send stores the copy and enter leaves it
  // alone here, the two may be called in either order.
  if (state != State::initiated && state != State::release_request) call.repetition.clear();
  if (state == State::connect_indication) call.offered_to_all = false;
  if (const uint32_t seconds = aspect_of(call).seconds) {
    call.timer.start(seconds * 1000, 0);
  } else {
    call.timer.stop();
  }
}

void send(Call& call, const MessageWriter& message) {
  const MessageType type = message.type();
  // A SETUP from a multipoint network must reach terminals that have no link yet, so it goes out
  // as unit data. So does a message without a call reference.
  const bool to_all = call.access->broadcasts() && (type == MessageType::setup || !call.reference);
  // Built anew for each use, because sending gives the first message away and the repetition needs
  // its own.
  const auto request = [&] {
    return make_primitive(Entity::ns, Entity::dl_d, call.access->nai, to_all ? DL_UNIT_DATA_RQ : DL_DATA_RQ,
                          message.bytes());
  };
  o_send_message(request());
  if (type == MessageType::setup || type == MessageType::release) call.repetition.keep(request());
}

void send(Call& call, MessageType type) { send(call, MessageWriter{call.reference, type}); }

void send(Call& call, MessageType type, Cause cause) {
  if (clears(type)) call.cause = cause;
  MessageWriter message{call.reference, type};
  add_cause(message, call, cause);
  send(call, message);
}

void send(Call& call, MessageType type, const NsReader& request) {
  // A request without a cause keeps the one noted earlier in the clearing.
  if (clears(type)) call.cause = cause_of(request).value_or(call.cause);
  note_channel(call, request.first(Ie::channel)[ie::channel::selection]);
  MessageWriter message{call.reference, type};
  encode_elements(request, elements_of(type), message);
  send(call, message);
}

void send_status(Call& call, Cause cause) {
  MessageWriter message{call.reference, MessageType::status};
  add_cause(message, call, cause);
  // Q.931 wants elements in ascending order of their identifiers, so the call state follows the
  // cause. The number is that of this end's side.
  message.add(call_state_id, std::array{aspect_of(call).number});
  send(call, message);
}

void indicate(const Call& call, NsCode code) {
  indicate_with(call, code, [](NsWriter&) {});
}

void indicate(const Call& call, NsCode code, Cause cause) {
  indicate_with(call, code, [=](NsWriter& primitive) { add_cause(primitive, cause); });
}

void indicate(Call& call, NsCode code, const Message& message) {
  const auto cause = cause_of(message);
  if (clears(message.type)) call.cause = cause.value_or(call.cause);
  note_channel(call, read_field(message, Ie::channel, ie::channel::selection).value_or(ie::absent));
  indicate_with(call, code, [&](NsWriter& primitive) {
    // Call control must always find a cause in a clearing or a refusal. If the peer gave none, the
    // call's own stands in, which is normal_unspecified unless a clearing has set another.
    if (!cause && (clears(message.type) || refuses(message.type))) add_cause(primitive, call.cause);
    decode_elements(message, elements_of(message.type), primitive);
  });
}

void indicate_error(const Call& call, NsError error, uint8_t request) {
  const uint8_t data[] = {os::raw(error), 0, request, 0};
  o_send_message(make_msg(to_call_control(call, NS_ERR_IN), data));
}

std::optional<Cause> cause_of(const NsReader& request) {
  const IeView cause = request.first(Ie::cause);
  if (!cause) return {};
  return cause_from(cause[ie::cause::cause_class], cause[ie::cause::value]);
}

std::optional<Cause> cause_of(const Message& message) {
  const auto cause_class = read_field(message, Ie::cause, ie::cause::cause_class);
  const auto value = read_field(message, Ie::cause, ie::cause::value);
  // Half a cause counts as none, so that callers fall back on their own.
  if (!cause_class || !value) return {};
  return cause_from(*cause_class, *value);
}

}  // namespace brm::q931
