// Network signalling and its management: finds the call that a message, a request or a timer is for, and
// serves what belongs to no call.
#include "isdn_kit/entities.h"
#include "isdn_kit/management.h"
#include "isdn_kit/primitives.h"
#include "isdn_kit/q931/elements.h"
#include "isdn_kit/q931/objects.h"
#include "isdn_kit/q931/procedures.h"

namespace brm::q931 {
namespace {

std::array<Access, access_count> accesses;

void drop_calls(Access& access) {
  for (Call& call : access.calls) {
    if (call.state != State::idle) enter(call, State::idle);
  }
}

// When single channels are restarted, call control says which calls to drop.
void restart(Call& global, const Message& message) {
  if (const auto fault = find_fault(message, Ie::restart)) return send_status(global, *fault);
  const uint8_t scope = read_field(message, Ie::restart, ie::restart::restart_class).value_or(ie::absent);
  if (scope == ie::restart::single_interface || scope == ie::restart::all_interfaces) {
    drop_calls(*global.access);
  } else if (scope != ie::restart::indicated_channels) {
    return send_status(global, Cause::invalid_element);
  }
  indicate(global, NS_RESTART_IN, message);
}

void serve_global_reference(Call& global, const Message& message) {
  if (message.type == MessageType::restart) {
    restart(global, message);
  } else if (message.type != MessageType::status && message.type != MessageType::restart_ack) {
    send_status(global, Cause::invalid_call_reference);
  }
}

void receive(Access& access, os::ConstBytes bytes, bool broadcast) {
  const auto message = parse_message(bytes);
  if (!message) return;
  if (!message->reference) {
    if (message->type == MessageType::facility && !find_fault(*message, Ie::facility)) {
      indicate(call_with_reference(access, {}), NS_FAC_IN, *message);
    }
    return;
  }
  if (broadcast && (access.is_network() || message->type != MessageType::setup)) return;
  Call& call = call_with_reference(access, message->reference->reversed());
  if (message->reference->is_global()) return serve_global_reference(call, *message);
  on_message(call, *message);
}

void serve_link(Access& access, const stack_msg& msg) {
  switch (msg.code) {
    case DL_DATA_IN: return receive(access, msg.data(), false);
    case DL_UNIT_DATA_IN: return receive(access, msg.data(), true);
    case DL_RESET_IN:
      for (Call& call : access.calls) on_link_reset(call);
      return;
    case DL_RELEASE_IN:
      for (Call& call : access.calls) on_link_lost(call);
      return;
    default: return;
  }
}

// A call's timer is addressed by the place of its record.
void serve_timer(Access& access, const stack_msg& expiry) {
  if (expiry.conn_id >= access.calls.size()) return;
  Call& call = access.calls[expiry.conn_id];
  if (call.timer.accept(expiry)) on_timeout(call);
}

void stop(uint8_t nai) {
  accesses[nai].in_service = false;
  drop_calls(accesses[nai]);
}

bool configure(const LayerConfig& config) {
  if (ns_build_object(config.record, config.again) != NsBuildResult::built) return false;
  stop(config.nai);
  Access& access = accesses[config.nai];
  access.mode = config.mode;
  access.multipoint = config.record[ns_config_rec::link_count] != 1;
  for (size_t place = 0; place < access.calls.size(); ++place) {
    if (!access.calls[place].timer.allocate(Entity::ns, config.nai, ns_sapi, place)) return false;
  }
  access.in_service = true;
  return true;
}

constexpr LayerManagement management{ns_config_rec::size, ns_config_rec::mode, configure, stop};

}  // namespace
}  // namespace brm::q931

namespace brm {

void ns(Msg msg) {
  if (msg->nai >= access_count) return;
  q931::Access& access = q931::accesses[msg->nai];
  switch (msg->from) {
    case Entity::cc: return on_request(call_with_id(access, msg->conn_id), NsReader{msg->code, msg->data()});
    case Entity::dl_d: return q931::serve_link(access, *msg);
    case Entity::timer: return q931::serve_timer(access, *msg);
    default: return;
  }
}

void mns(Msg msg) {
  if (msg->from == Entity::sm) serve_system_management(std::move(msg), q931::management);
}

void ns_var_init() {
  for (uint8_t nai = 0; nai < access_count; ++nai) q931::accesses[nai].nai = nai;
}

void mns_var_init() { ns_forget_objects(); }

}  // namespace brm
