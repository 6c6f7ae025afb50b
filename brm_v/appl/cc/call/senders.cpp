/*
 * Builds and sends what call control has to say to the network, the user and the B channel
 * hardware layer. Messages to the network are encoded by the access's variant and leave their
 * trace in the call record, which later decisions read. Those to the user are finished primitives
 * addressed from the job.
 */
#include "brm_v/appl/cc/call/senders.h"

#include "brm_v/appl/init/server.h"

namespace brm::call_control {
namespace {

constexpr uint8_t mph_sapi = 1;

uint8_t answer_bit(NsCode code) {
  switch (code) {
    case NS_SETUP_ACK_RQ: return os::raw(Answer::set_up_acknowledge);
    case NS_CALL_PROC_RQ: return os::raw(Answer::call_proceeding);
    case NS_ALERT_RQ: return os::raw(Answer::alerting);
    case NS_CONN_RS: return os::raw(Answer::connect);
    default: return 0;
  }
}

}  // namespace

bool cc_snd_to_ns(Job& job, NsCode code, const NsFields& fields) {
  cc_call_rec* const call = job.call;
  const bool asked_by_user = call != nullptr && job.header.from == call->user.entity;
  // The codes are noted before anything can fail, so they tell of the last attempt, not of the
  // last message sent.
  if (call != nullptr) call->last_ns_code = code;
  if (asked_by_user) call->last_acu_code = job.header.code;

  Msg msg = alloc_msg_with_buffer({Entity::cc, Entity::ns, job.header.nai, ns_sapi, job.conn_id, code});
  if (!msg) return false;
  if (!job.variant->build(job, fields, *msg)) {
    // Only a user who caused the message hears that it could not be built, with the code of the
    // request as the diagnostic. Running out of buffers above is not reported.
    if (asked_by_user) cc_snd_acu_err_in(job, acu_error::not_built, job.header.code);
    return false;
  }
  // The bits add up: call proceeding, then alerting, give 2 | 4 = 6, so has_reached is true for
  // alerting and false for connect (8).
  if (call != nullptr) call->answers_sent |= answer_bit(code);
  o_send_message(std::move(msg));
  return true;
}

void cc_snd_to_user(const Job& job, AcuCode code, const UserPrimitive& primitive) {
  o_send_message(make_msg({Entity::cc, job.user.entity, job.header.nai, job.user.sapi, job.conn_id, code},
                          primitive.data()));
}

void cc_retransmit_to_user(Job& job, uint8_t code) {
  // The message is moved out of the job, so nothing may read job.received afterwards.
  forward(std::move(job.received), Entity::cc, job.user.entity, code);
}

void cc_snd_to_mph(const cc_na_rec& access, MphCode code, os::ConstBytes data) {
  if (!entity_to_server_access(Entity::mph)) return;
  o_send_message(make_msg({Entity::cc, Entity::mph, access.physical_access, mph_sapi, nil_byte, code}, data));
}

void cc_snd_acu_err_in(const Job& job, uint8_t error, uint8_t diagnostic) {
  // The last two of the four bytes stay zero.
  UserPrimitive primitive{4};
  primitive.put(0, std::array{error, diagnostic});
  cc_snd_to_user(job, ACU_ERR_IN, primitive);
}

void send_bare_clear(const Job& job, ClearKind kind, Cause cause) {
  UserPrimitive primitive{acu::ClearCo::texts};
  primitive.put(acu::ClearCo::kind, kind);
  primitive.put(acu::ClearCo::cause, cause);
  cc_snd_to_user(job, ACU_CLEAR_CO, primitive);
}

}  // namespace brm::call_control
