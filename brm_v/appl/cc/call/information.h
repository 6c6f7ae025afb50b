// What passes between user and network during a call and leaves the call as it is.
#pragma once

#include "brm_v/appl/cc/call/user_primitive.h"

namespace brm::call_control {

void cc_process_acu_user_info_rq(Job& job);
void cc_process_ns_user_info_in(Job& job);
void cc_process_acu_information_rq(Job& job);
void send_feature(Job& job);
void send_keypad(Job& job);
void report_charging(Job& job);
void notify_network(Job& job);
void notify_user(Job& job);

// Takes NS_INFO_IN. False when it brings the digits of an incoming call, which the state machine takes.
bool pass_information_on(Job& job);

// The charging, displays and keypad of the network primitive in hand.
UserPrimitive build_information(Job& job);

}  // namespace brm::call_control
