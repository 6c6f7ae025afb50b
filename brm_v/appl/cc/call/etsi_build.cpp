// Builds the primitives for network signalling: each code has a list of writers, one for each element.
#include <algorithm>

#include "brm_v/appl/cc/call/etsi.h"
#include "brm_v/appl/cc/call/job.h"
#include "brm_v/appl/init/utility.h"

namespace brm::call_control {
namespace {

using ie::absent;

constexpr uint8_t itu_coding = 0;
constexpr uint8_t circuit_mode = 0;
constexpr uint16_t belgium = 32;

struct Draft : NsFields {
  const Job& job;
  NsWriter out;
};

void sending_complete(Draft& draft) {
  if (draft.sending_complete) draft.out.add_flag(Ie::sending_complete);
}

// An access that does not dial in overlap has said all once it has given a number.
void set_up_complete(Draft& draft) {
  if (draft.called.number && !draft.job.access->has(OutgoingOption::overlap_sending))
    draft.sending_complete = true;
  sending_complete(draft);
}

void called_number(Draft& draft) {
  const Party& called = draft.called;
  if (!called.number) return;
  draft.out.add_text(Ie::called_number, {called.type, called.plan}, called.digits(), ie::called::max_text);
}

void party_number(Draft& draft, Ie element, const Party& party) {
  if (!party.number) return;
  draft.out.add_text(element, {party.type, party.plan, party.presentation, party.screening}, party.digits(),
                     ie::party::max_text);
}

void calling_number(Draft& draft) { party_number(draft, Ie::calling_number, draft.calling); }
void connected_number(Draft& draft) { party_number(draft, Ie::connected_number, draft.connected); }

void nsap_subaddress(Draft& draft, Ie element, const Subaddress& text) {
  if (!text.empty())
    draft.out.add_text(element, {ie::subaddress::nsap, 0}, text.bytes(), ie::subaddress::max_text);
}

void calling_subaddress(Draft& draft) {
  nsap_subaddress(draft, Ie::calling_subaddress, draft.calling.subaddress);
}

void called_subaddress(Draft& draft) {
  constexpr uint8_t odd = 1;
  const Subaddress& text = draft.called.subaddress;
  if (draft.job.access->country == belgium && !text.empty()) {
    draft.out.add_counted(Ie::called_subaddress, {ie::subaddress::user_specified, odd}, text.bytes());
  } else {
    nsap_subaddress(draft, Ie::called_subaddress, text);
  }
}

void bearer(Draft& draft) {
  using namespace ie::bearer;
  const cc_service_rec& row = *draft.job.call->service;
  const Layer1Info& info = draft.job.call->layer_1;
  std::array<uint8_t, size> fields;
  fields.fill(absent);
  fields[coding] = itu_coding;
  fields[ie::bearer::capability] = row.capability;
  fields[mode] = circuit_mode;
  fields[rate] = fields[return_rate] = row.rate;
  fields[structure] = 0;
  fields[layer_1] = row.layer_1;
  fields[asynchronous] = info.asynchronous;
  fields[negotiation] = row.negotiation;
  fields[layer_2] = row.layer_2;
  fields[layer_3] = row.layer_3;
  if (row.layer_1 != absent) fields[user_rate] = info.user_rate;
  if (row.layer_1 != absent && info.stop_bits != absent) {
    fields[ie::bearer::intermediate_rate] =
        row.id == service::v110 ? call_control::intermediate_rate(info.line_rate) : 0;
    fields[nic_tx] = fields[nic_rx] = fields[flow_control_tx] = fields[flow_control_rx] = 0;
    os::put_bytes(fields, stop_bits, std::array{info.stop_bits, info.data_bits, info.parity});
  }
  os::put_bytes(draft.out.add(Ie::bearer, size), coding, std::span{fields}.subspan(coding, layer_3));
}

std::optional<LowLayer> low_layer_of_service(const cc_call_rec& call) {
  using namespace ie::low_layer;
  constexpr size_t v120_options = 17;
  const LowLayerDefaults& row = call.service->low_layer;
  const Layer1Info& info = call.layer_1;
  if (row.capability == absent) return {};
  LowLayer element;
  element.fields.fill(absent);
  os::put_bytes(element.fields, coding,
                std::array<uint8_t, 8>{itu_coding, row.capability, 0, row.mode, row.rate, row.structure,
                                       row.return_rate, row.layer_1});
  if (row.layer_1 != absent) {
    os::put_bytes(element.fields, asynchronous,
                  std::array{info.asynchronous, row.negotiation, info.user_rate});
  }
  if (row.layer_1 != absent && info.stop_bits != absent) {
    os::put_bytes(element.fields, v120_options, std::array<uint8_t, 6>{0, 0, 0, 0, 0, 1});
    os::put_bytes(element.fields, stop_bits, std::array{info.stop_bits, info.data_bits, info.parity});
  }
  element.fields[layer_2] = row.layer_2;
  element.fields[layer_3] = row.layer_3;
  return element;
}

void low_layer(Draft& draft) {
  using namespace ie::low_layer;
  const auto element =
      draft.extensions.low_layer ? draft.extensions.low_layer : low_layer_of_service(*draft.job.call);
  if (!element) return;
  const os::Bytes instance = draft.out.add(Ie::low_layer, size);
  os::put_bytes(instance, coding, std::span{element->fields}.subspan(coding));
  os::put_bytes(instance, last_field + 1, std::array{absent, absent, absent});
}

void high_layer(Draft& draft) {
  const uint8_t characteristics = draft.job.call->service->teleservice;
  if (characteristics == absent) return;
  draft.out.add_fixed(Ie::high_layer, ie::high_layer::size, {itu_coding, characteristics, absent});
}

bool names_channel(const Job& job) {
  return job.channels.tell_network && job.access->type == access_type::basic;
}

void add_channel(Draft& draft, uint8_t selection) {
  draft.out.add_counted(Ie::channel, {0, draft.job.channels.exclusive, 0, selection, 0, 0, 0}, {});
}

void channel(Draft& draft) {
  if (names_channel(draft.job)) add_channel(draft, draft.job.channels.first());
}

void restarted_channels(Draft& draft) {
  const ChannelChoice& channels = draft.job.channels;
  if (!names_channel(draft.job)) return;
  add_channel(draft, channels.selection);
  if (channels.numbers[1] != 0) add_channel(draft, channels.numbers[1]);
}

void progress(Draft& draft) {
  if (!draft.progress) return;
  draft.out.add_fixed(Ie::progress, ie::progress::size,
                      {itu_coding, draft.progress->location, draft.progress->description});
}

void audio_progress(Draft& draft) {
  if (draft.job.call->service->id == service::audio) progress(draft);
}

void display(Draft& draft) {
  if (!draft.display) return;
  if (draft.display->empty()) {
    draft.out.add_counted(Ie::display, {}, {});
  } else {
    draft.out.add_text(Ie::display, {}, *draft.display, ie::display::max_text);
  }
}

void keypad(Draft& draft) {
  if (draft.keypad) draft.out.add_text(Ie::keypad, {}, *draft.keypad, ie::keypad::max_text);
}

void feature(Draft& draft) {
  if (!draft.feature) return;
  draft.out.add_fixed(Ie::feature_activation, ie::feature_activation::size,
                      {draft.feature->identifier, draft.feature->extension});
}

void call_identity(Draft& draft) {
  draft.out.add_text(Ie::call_identity, {}, draft.call_identity, ie::call_identity::max_text);
}

void user_user(Draft& draft) {
  if (!draft.uui) return;
  draft.out.add_counted(Ie::user_user, {draft.uui->protocol},
                        os::slice(draft.uui->bytes, 0, ie::user_user::max_bytes));
}

void charge(Draft& draft) {
  constexpr uint8_t national_coding = 2;
  constexpr uint8_t amount_size = 3;
  if (!draft.charging) return;
  const auto [amount, type, multiplier, period] = *draft.charging;
  draft.out.add_fixed(Ie::charge_codeset_6, ie::charge::size,
                      {national_coding, 0, type, multiplier, period, amount_size, os::low_byte(amount),
                       os::high_byte(amount), os::low_byte(amount >> 16)});
}

void date_time(Draft& draft) {
  if (draft.date_time.empty()) return;
  const os::Bytes instance = draft.out.add(Ie::date_time, ie::date_time::size);
  os::put_bytes(instance, ie::date_time::year, draft.date_time);
  os::put_bytes(instance, ie::date_time::second, std::array{absent});
}

void cause(Draft& draft) {
  draft.out.add_counted(Ie::cause, {itu_coding, 0, 0, class_of(draft.cause), value_of(draft.cause)}, {});
}

void cause_if_given(Draft& draft) {
  if (class_of(draft.cause) != 0 && value_of(draft.cause) != 0) cause(draft);
}

void notification(Draft& draft) {
  draft.out.add_fixed(Ie::notification, ie::notification::size, {draft.notification});
}

void restart(Draft& draft) { draft.out.add_fixed(Ie::restart, ie::restart::size, {draft.restart_class}); }

void facility(Draft& draft) {
  const Components components = draft.extensions.facility.value_or(Components{});
  if (!components.block.empty()) draft.out.add_facility(components.count, components.block);
}

// Ids are drawn at random and never given back.
uint16_t cc_allocate_asn1_invoke_id() {
  uint16_t id = 0;
  while (id == 0) id = stack_rand();
  return id;
}

// The invoke that asks for a transfer, and behind it any components of the user's.
void transfer_facility(Draft& draft) {
  using acu::Component;
  constexpr size_t invoke_size = Component::argument;
  constexpr uint8_t invoke_tag = 7;
  constexpr uint8_t transfer_operation = 34;
  const Components more = draft.extensions.facility.value_or(Components{});
  const size_t length = invoke_size + more.block.size();
  const os::Bytes instance = draft.out.add(Ie::facility, align4(ie::facility::block + length));
  if (instance.empty()) return;
  os::put_le16(instance, ie::facility::component_count, 1 + more.count);
  os::put_le16(instance, ie::facility::block_length, length);

  const os::Bytes block = instance.subspan(ie::facility::block);
  draft.job.call->invoke_id = cc_allocate_asn1_invoke_id();
  os::put_le16(block, Component::next, more.block.empty() ? 0 : invoke_size);
  block[Component::type] = os::raw(acu::ComponentType::invoke);
  block[Component::tag] = invoke_tag;
  os::put_le16(block, Component::invoke_id, draft.job.call->invoke_id);
  block[Component::operation] = transfer_operation;
  os::put_bytes(block, invoke_size, more.block);
}

void requested_facility(Draft& draft) {
  draft.facility_code == FacilityCode::transfer ? transfer_facility(draft) : facility(draft);
}

struct Recipe {
  NsCode code;
  std::array<void (*)(Draft&), 13> writers;
};

constexpr Recipe recipes[] = {
    {NS_CONN_RQ,
     {high_layer, called_number, set_up_complete, called_subaddress, calling_number, calling_subaddress,
      bearer, low_layer, channel, audio_progress, display, user_user, facility}},
    {NS_CONN_RS, {channel, progress, connected_number, display, user_user, charge, date_time, facility}},
    {NS_CLEAR_RQ, {cause, progress, display, user_user, charge, facility}},
    {NS_CLEAR_RS, {display, user_user, charge, facility}},
    {NS_INFO_RQ, {sending_complete, called_number, keypad, feature, charge}},
    {NS_ALERT_RQ, {channel, progress, display, user_user, facility}},
    {NS_SUSPEND_RQ, {call_identity}},
    {NS_RESUME_RQ, {call_identity}},
    {NS_FAC_RQ, {display, requested_facility}},
    {NS_REG_RQ, {}},
    {NS_USER_INFO_RQ, {user_user, facility}},
    {NS_CALL_PROC_RQ, {channel, progress, display, facility}},
    {NS_SETUP_ACK_RQ, {channel, progress}},
    {NS_PROGRESS_RQ, {cause_if_given, progress}},
    {NS_DROP_RQ, {}},
    {NS_RESTART_RS, {restarted_channels, restart}},
    {NS_NOTIFY_RQ, {notification}},
    {NS_HOLD_RQ, {}},
    {NS_HOLD_RS, {cause_if_given}},
    {NS_RET_RQ, {}},
    {NS_RET_RS, {cause_if_given}},
};

// Hold and retrieve are messages of their own, and the network's diversion needs no call.
void address_facility(FacilityCode code, MsgHeader& header) {
  switch (code) {
    case FacilityCode::hold: header.code = NS_HOLD_RQ; break;
    case FacilityCode::retrieve: header.code = NS_RET_RQ; break;
    case FacilityCode::activate_diversion:
    case FacilityCode::deactivate_diversion:
    case FacilityCode::interrogate_diversion:
    case FacilityCode::interrogate_served_numbers: header.conn_id = call_independent_id; break;
    default: break;
  }
}

}  // namespace

bool ets_cc_build_to_ns(const Job& job, const NsFields& fields, stack_msg& msg) {
  if (msg.code == NS_FAC_RQ) address_facility(fields.facility_code, msg);
  const Recipe* const recipe = std::find_if(std::begin(recipes), std::end(recipes),
                                            [&](const Recipe& row) { return row.code == msg.code; });
  if (recipe == std::end(recipes)) return false;
  Draft draft{fields, job, NsWriter{msg.code, msg.area()}};
  for (const auto write : recipe->writers) {
    if (write != nullptr) write(draft);
  }
  msg.resize(draft.out.size());
  return true;
}

}  // namespace brm::call_control
