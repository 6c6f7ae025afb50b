/*
 * Runs one end of a LAPD link, as network or as user, and passes its frames to a function that the
 * owner supplies. Incoming frames serve TEI management, set the link up, or carry numbered
 * traffic. Messages said too early wait until the far end's SABME or UA starts operation, which
 * zeroes both counters and sends them in order.
 */
#include "sim/peers/lapd_peer.h"

#include <utility>

namespace sim {
namespace {

constexpr uint8_t signalling = 0, management = 63;
constexpr uint8_t all_terminals = 127, assigned_tei = 64;
constexpr uint8_t rr = 0x01, ui = 0x03, sabme_poll = 0x7F, ua_final = 0x73;
constexpr uint8_t identity_request = 1, identity_assigned = 2;

}  // namespace

void LapdPeer::receive(const Bytes& frame) {
  if (frame.size() < 3) return;
  if (frame[0] >> 2 == management) return serve_tei_management(frame);
  const uint8_t control = frame[2];
  if (control == sabme_poll) {
    tei_ = frame[1] >> 1;
    send(Role::response, signalling, tei_, {ua_final});
    begin_operation();
  } else if (control == ua_final && !established_) {
    begin_operation();
  } else if (established_ && frame.size() >= 4 && (control & 3) != 3) {
    const bool information = (control & 1) == 0;
    // A command's C/R bit is 1 from the network and 0 from the user, so the network end takes a
    // clear bit as a command.
    const bool command = ((frame[0] & 2) != 0) != is_network_();
    const bool poll = command && (frame[3] & 1) != 0;
    const bool in_turn = information && control == received_;
    if (in_turn) received_ += 2;
    if (information || poll) send(Role::response, signalling, tei_, {rr, uint8_t(received_ | poll)});
    if (in_turn && take_) take_(Bytes(frame.begin() + 4, frame.end()));
  }
}

void LapdPeer::say(const Bytes& message) {
  if (established_) {
    send(Role::command, signalling, tei_, {sent_, received_}, message);
    sent_ += 2;
    return;
  }
  // Later messages just join the queue behind this SABME.
  if (waiting_.empty()) send(Role::command, signalling, tei_, {sabme_poll});
  waiting_.push_back(message);
}

void LapdPeer::broadcast(const Bytes& message) {
  send(Role::command, signalling, all_terminals, {ui}, message);
}

void LapdPeer::lose_link() {
  established_ = false;
  waiting_.clear();
}

void LapdPeer::send(Role role, uint8_t sapi, uint8_t tei, Bytes control, const Bytes& information) {
  const bool marked = (role == Role::command) == is_network_();
  control.insert(control.begin(), {uint8_t(sapi << 2 | marked << 1), uint8_t(tei << 1 | 1)});
  control.insert(control.end(), information.begin(), information.end());
  send_(control);
}

void LapdPeer::begin_operation() {
  established_ = true;
  sent_ = received_ = 0;
  // The link is marked up and the list emptied first, so that say() sends these and does not queue
  // them again.
  for (const Bytes& message : std::exchange(waiting_, {})) say(message);
}

void LapdPeer::serve_tei_management(const Bytes& frame) {
  if (frame.size() < 8 || frame[6] != identity_request) return;
  tei_ = assigned_tei;
  // Bytes 4 and 5 echo the request's reference number, by which the asker knows its answer.
  send(Role::command, management, all_terminals, {ui},
       {frame[3], frame[4], frame[5], identity_assigned, assigned_tei << 1 | 1});
}

}  // namespace sim
