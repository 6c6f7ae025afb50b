/*
 * Carries information between user and network while a call goes on. Requests from the user are
 * read from the primitive at fixed offsets and sent with cc_snd_to_ns; what the network reports is
 * built up as a UserPrimitive and sent with cc_snd_to_user. Two handlers share build_information,
 * and pass_information_on can also decline a message so that the state machine gets it.
 */
#include "brm_v/appl/cc/call/information.h"

#include "brm_v/appl/cc/call/facilities.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/from_user.h"
#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

using acu::Information;
using acu::UserInfo;

// Should the network refuse this, there is no earlier state to step back to.
void send_in_same_state(Job& job, NsCode code, const NsFields& fields) {
  if (cc_snd_to_ns(job, code, fields)) job.call->cc_set_state(job.call->state);
}

}  // namespace

void cc_process_acu_user_info_rq(Job& job) {
  send_in_same_state(job, NS_USER_INFO_RQ,
                     {.uui = read_uui(job, UserInfo::uui_protocol, UserInfo::texts),
                      .extensions = cc_read_ext_parms_from_acu(job)});
}

void cc_process_ns_user_info_in(Job& job) {
  UserPrimitive indication{UserInfo::texts};
  indication.append_uui(UserInfo::uui_protocol, cc_read_uui_from_ns(job));
  // The appends fill the part behind the fixed fields in the order they are called, so this zero
  // byte must stay between the user-to-user information and the facility.
  indication.append_zeros(1);
  indication.cc_store_ext_data_in_acu_prim(job, {.facility = cc_read_ext_facility_from_ns(job)});
  cc_snd_to_user(job, ACU_USER_INFO_IN, indication);
}

// A display is reason enough to send, though the primitive does not carry it.
void cc_process_acu_information_rq(Job& job) {
  const uint8_t display_length = job.acu[Information::display + acu::Display::total_length];
  NsFields fields{.charging = cc_read_charging_info_from_acu(job, Information::charging)};
  if (job.parameters().keypad_from_user && job.acu[Information::keypad_length] != 0) {
    // The keypad lies behind the display text and one more byte: with a display length of 5 it is
    // read at texts + 6, with 0 at texts + 1.
    fields.keypad = read_string(job, Information::texts + display_length + 1);
  }
  if (display_length == 0 && !fields.keypad && !fields.charging) return;
  if (!cc_snd_to_ns(job, NS_INFO_RQ, fields)) return;
  job.call->cc_set_state(job.call->state);
  // Noted only once the network has taken the request, and only for a variant that lets the user
  // send a keypad.
  if (fields.keypad) note_keypad_request(job, *fields.keypad);
}

void send_feature(Job& job) {
  const Feature feature{job.acu[acu::InfoRq::feature], job.acu[acu::InfoRq::feature_extension]};
  // A nil identifier means that no feature was named; the request still goes out, with no fields
  // set.
  send_in_same_state(job, NS_INFO_RQ,
                     feature.identifier != nil_byte ? NsFields{.feature = feature} : NsFields{});
}

void send_keypad(Job& job) {
  using Layout = acu::DigitRq;
  NsFields fields;
  // Sending complete counts only together with digits. With a digit count of 0 the request goes
  // out without either field.
  if (job.acu[Layout::digit_count] != 0) {
    fields.sending_complete = job.acu[Layout::sending_complete] != 0;
    fields.keypad = read_string(job, Layout::texts);
  }
  send_in_same_state(job, NS_INFO_RQ, fields);
}

void report_charging(Job& job) { cc_snd_to_user(job, ACU_INFORMATION_IN, build_information(job)); }

void notify_network(Job& job) {
  cc_snd_to_ns(job, NS_NOTIFY_RQ, {.notification = job.acu[acu::Notify::notification]});
}

void notify_user(Job& job) {
  UserPrimitive indication{acu::Notify::texts};
  if (const IeView element = job.element(Ie::notification)) {
    indication.put(acu::Notify::notification, element[ie::notification::description]);
  }
  cc_snd_to_user(job, ACU_NOTIFY_IN, indication);
}

bool pass_information_on(Job& job) {
  const cc_call_rec& call = *job.call;
  // True without sending anything: for a user who takes no calls the message is finished here.
  if (!job.user.takes_calls()) return true;
  if (job.parameters().digits_after_set_up) {
    if (call.state == CallState::presented || call.state == CallState::overlap_receiving) return false;
    // The call was presented after its digits had been collected, so later ones are dropped here
    // and not reported to the user.
    if (call.previous_state == CallState::presented_after_overlap) return true;
  }
  // Must come before build_information, because the first user primitive with room for the
  // displays takes them from the job.
  note_display_answer(job, job.displays.text(ie::display::length));

  UserPrimitive primitive = build_information(job);
  if (job.access->network_side()) primitive.put(Information::terminal_mark, nil_byte);
  const IeView request = job.element(Ie::information_request);
  if (request) {
    primitive.put(Information::info_indicator, request[ie::information_request::indicator]);
    primitive.put(Information::info_type, request[ie::information_request::type]);
  }
  // An information request from the network changes the primitive's code as well as its fields.
  cc_snd_to_user(job, request ? ACU_INFO_CO : ACU_INFORMATION_IN, primitive);
  return true;
}

UserPrimitive build_information(Job& job) {
  const os::ConstBytes keypad = cc_read_keypad_from_ns(job);
  UserPrimitive primitive{Information::texts};
  primitive.cc_store_charging_info(Information::charging, cc_read_charging_info_from_ns(job));
  primitive.put(Information::keypad_length, keypad.size());
  primitive.cc_store_display(Information::display, job);
  // One byte goes in ahead of the keypad, matching the byte that cc_process_acu_information_rq
  // skips before it reads one.
  primitive.append_zeros(1);
  primitive.append(keypad);
  return primitive;
}

}  // namespace brm::call_control
