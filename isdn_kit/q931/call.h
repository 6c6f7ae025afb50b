// The calls of network signalling, and what they say to the peer and to call control.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/ns_primitive.h"
#include "brm_v/appl/init/timer.h"
#include "isdn_kit/q931/message.h"

namespace brm::q931 {

// The states are named from this end, so that the same ones serve the user side and the network side.
enum class State : uint8_t {
  idle,

  // This end has sent the SETUP.
  initiated,
  overlap_sending,
  outgoing_proceeding,
  delivered,
  connect_indication,  // only the network lets call control acknowledge a CONNECT

  // The peer has.
  present,
  overlap_receiving,
  incoming_proceeding,
  received,
  connect_request,  // only the user waits for the acknowledgement

  // To the peer, all of these are the active state.
  active,
  hold_request,
  hold_indication,
  retrieve_request,
  retrieve_indication,

  suspend_request,
  resume_request,

  disconnect_request,
  disconnect_indication,
  release_request,
};

struct Access;

// An idle record stands in for a call that does not exist, so that such a call can be answered too.
struct Call {
  Access* access = nullptr;
  State state = State::idle;
  uint8_t conn_id = nil_byte;
  std::optional<CallReference> reference;  // as this end sends it
  bool offered_to_all = false;             // by a broadcast SETUP, and not yet awarded to the terminal
  uint8_t channel = ie::channel::none;
  Cause cause = Cause::normal_unspecified;  // of the clearing, from whichever end
  KeptMsg repetition;                       // of a SETUP or RELEASE, for the first timeout
  EntityTimer timer;                        // the one that belongs to the state

  // This end's HOLD or RETRIEVE that timed out and may still be answered. Call control was told that it
  // failed, unless it only undid a late acknowledgement: call control hears nothing of an undoing that the
  // peer carries out.
  std::optional<MessageType> overdue;
  bool undoing = false;
  // A SUSPEND that timed out, which the peer may still answer whatever was asked of it since.
  bool suspension_overdue = false;
};

struct Access {
  // More than call control has records for, so that it is the one to refuse a call.
  static constexpr size_t most_calls = 8;

  bool in_service = false;
  uint8_t nai = 0;
  AccessMode mode = AccessMode::user;
  bool multipoint = false;
  uint8_t last_reference = 0;
  uint8_t incoming_count = 0;
  std::array<Call, most_calls + 1> calls;

  bool is_network() const { return mode == AccessMode::network; }
  bool broadcasts() const { return is_network() && multipoint; }
};

// The call, or else an idle record with that address.
Call& call_with_id(Access& access, uint8_t conn_id);
Call& call_with_reference(Access& access, std::optional<CallReference> reference);

// These complete the address of an idle record. False when the access can take no more calls.
bool open_outgoing(Call& call);
bool open_incoming(Call& call);

// Also starts the state's timer afresh, or stops the one before.
void enter(Call& call, State state);

// To the peer.
void send(Call& call, MessageType type);
void send(Call& call, MessageType type, Cause cause);
void send(Call& call, MessageType type, const NsReader& request);
void send(Call& call, const MessageWriter& message);
void send_status(Call& call, Cause cause);

// To call control.
void indicate(const Call& call, NsCode code);
void indicate(const Call& call, NsCode code, Cause cause);
void indicate(Call& call, NsCode code, const Message& message);
void indicate_error(const Call& call, NsError error, uint8_t request);

std::optional<Cause> cause_of(const NsReader& request);
std::optional<Cause> cause_of(const Message& message);

}  // namespace brm::q931
