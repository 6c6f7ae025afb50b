#include "brm_v/appl/init/ns_primitive.h"

#include <algorithm>

#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/trace.h"

namespace brm {
namespace {

using enum Ie;

// clang-format off
constexpr Ie ETS_CONN_IN[] = {
    sending_complete, bearer, channel, facility, progress, network_facilities, display, keypad,
    calling_number, calling_subaddress, called_number, called_subaddress, low_layer, high_layer, user_user,
    redirecting_number, transit_network};
constexpr Ie ETS_CONN_CO[] = {
    channel, facility, progress, display, date_time, low_layer, user_user, charge_codeset_5, charge_codeset_6,
    connected_number, connected_subaddress, notification, redirection_number, bearer, high_layer};
constexpr Ie ETS_CLEAR_IN[] = {
    cause, facility, progress, display, user_user, charge_codeset_5, charge_codeset_6, notification,
    redirection_number};
constexpr Ie ETS_CLEAR_CO[] = {
    cause, facility, display, user_user, charge_codeset_5, charge_codeset_6, notification,
    redirection_number};
constexpr Ie ETS_INFO_IN[] = {
    sending_complete, cause, display, keypad, information_request, feature_activation, called_number,
    charge_codeset_5, charge_codeset_6, facility, notification};
constexpr Ie ETS_ALERT_IN[] = {
    channel, facility, progress, display, user_user, notification, redirection_number, bearer, high_layer};
constexpr Ie ETS_CALL_PROC_IN[] = {
    channel, progress, display, facility, notification, redirection_number, bearer, high_layer};
constexpr Ie ETS_PROGRESS_IN[] = {
    cause, progress, display, user_user, facility, notification, redirection_number, bearer, high_layer};
constexpr Ie ETS_FAC_RQ[] = {
    facility, display, called_number, called_subaddress, notification, redirection_number};
// clang-format on
constexpr Ie ETS_SUSPEND_RQ[] = {call_identity, facility, notification};
constexpr Ie ETS_RESUME_RQ[] = {call_identity, facility, notification};
constexpr Ie ETS_SUSPEND_CO[] = {cause, display, facility, notification};
constexpr Ie ETS_RESUME_CO[] = {channel, cause, display, facility, notification};
constexpr Ie ETS_USER_INFO_IN[] = {more_data, user_user, facility, notification};
constexpr Ie ETS_SETUP_ACK_IN[] = {channel, progress, display, facility, notification};
constexpr Ie ETS_NOTIFY_IN[] = {notification, display, redirection_number};
constexpr Ie ETS_FAC_CO[] = {facility, display};
constexpr Ie ETS_RESTART_IN[] = {channel, display, restart, facility, notification};
constexpr Ie ETS_REG_IN[] = {display, facility};
constexpr Ie ETS_HOLD_IN[] = {display, facility, notification};
constexpr Ie ETS_HOLD_CO[] = {cause, display, facility, notification};
constexpr Ie ETS_RET_IN[] = {channel, display, facility, notification};
constexpr Ie ETS_RET_CO[] = {cause, channel, display, facility, notification};

struct Descriptor {
  std::optional<NsCode> to_network;
  std::optional<NsCode> from_network;
  std::span<const Ie> elements;
};

constexpr Descriptor ETS_TAB_SSDU[] = {
    {NS_CONN_RQ, NS_CONN_IN, ETS_CONN_IN},
    {NS_CONN_RS, NS_CONN_CO, ETS_CONN_CO},
    {NS_CLEAR_RQ, NS_CLEAR_IN, ETS_CLEAR_IN},
    {NS_CLEAR_RS, NS_CLEAR_CO, ETS_CLEAR_CO},
    {NS_INFO_RQ, NS_INFO_IN, ETS_INFO_IN},
    {NS_ALERT_RQ, NS_ALERT_IN, ETS_ALERT_IN},
    {NS_SUSPEND_RQ, {}, ETS_SUSPEND_RQ},
    {NS_RESUME_RQ, {}, ETS_RESUME_RQ},
    {{}, NS_SUSPEND_CO, ETS_SUSPEND_CO},
    {{}, NS_RESUME_CO, ETS_RESUME_CO},
    {NS_FAC_RQ, NS_FAC_IN, ETS_FAC_RQ},
    {{}, NS_FAC_CO, ETS_FAC_CO},
    {NS_REG_RQ, {}, ETS_REG_IN},
    {NS_USER_INFO_RQ, NS_USER_INFO_IN, ETS_USER_INFO_IN},
    {NS_CALL_PROC_RQ, NS_CALL_PROC_IN, ETS_CALL_PROC_IN},
    {NS_SETUP_ACK_RQ, NS_SETUP_ACK_IN, ETS_SETUP_ACK_IN},
    {NS_PROGRESS_RQ, NS_PROGRESS_IN, ETS_PROGRESS_IN},
    {NS_RESTART_RS, NS_RESTART_IN, ETS_RESTART_IN},
    {NS_NOTIFY_RQ, NS_NOTIFY_IN, ETS_NOTIFY_IN},
    {NS_HOLD_RQ, NS_HOLD_IN, ETS_HOLD_IN},
    {NS_HOLD_RS, NS_HOLD_CO, ETS_HOLD_CO},
    {NS_RET_RQ, NS_RET_IN, ETS_RET_IN},
    {NS_RET_RS, NS_RET_CO, ETS_RET_CO},
};

constexpr size_t drop_table_size = 8;
constexpr size_t link_reach = 256;

}  // namespace

std::span<const Ie> ns_elements(uint8_t code) {
  for (const Descriptor& descriptor : ETS_TAB_SSDU) {
    if (descriptor.to_network == code || descriptor.from_network == code) return descriptor.elements;
  }
  return {};
}

std::optional<size_t> ns_element_index(uint8_t code, Ie element) {
  const auto elements = ns_elements(code);
  const auto found = std::find(elements.begin(), elements.end(), element);
  if (found == elements.end()) return {};
  return found - elements.begin();
}

size_t ns_table_size(uint8_t code) {
  return code == NS_DROP_RQ ? drop_table_size : align4(ns_elements(code).size());
}

os::ConstBytes IeView::text(size_t length) const { return until_terminator(counted(length)); }

IeView NsReader::first(Ie element) const {
  const auto index = ns_element_index(code_, element);
  if (!index || *index >= primitive_.size()) return {};
  return {primitive_, primitive_[*index]};
}

void ns_int_init_ctx_rq_rs(size_t table_size, os::Bytes area, NsContext& context) {
  context = {area, table_size};
  std::fill_n(area.begin(), table_size, 0);
}

bool ns_int_set_offset(size_t index, NsContext& context) {
  const os::Bytes primitive = context.primitive;
  context.position = align4(context.position);
  if (context.position >= std::min(link_reach, primitive.size())) {
    print_trap(400, "ns_int_set_offset", 101);
    return false;
  }
  size_t link = index;
  while (primitive[link] > link) link = primitive[link];
  primitive[link] = context.position;
  primitive[context.position] = 0;
  return true;
}

NsWriter::NsWriter(uint8_t code, os::Bytes area) : code_(code) {
  ns_int_init_ctx_rq_rs(ns_table_size(code), area, context_);
}

os::Bytes NsWriter::add(Ie element, size_t size) {
  const auto index = ns_element_index(code_, element);
  if (!index || align4(context_.position) + size > context_.primitive.size()) return {};
  if (!ns_int_set_offset(*index, context_)) return {};
  const os::Bytes instance = context_.primitive.subspan(context_.position, size);
  std::fill(instance.begin(), instance.end(), 0);
  context_.position += size;
  return instance;
}

void NsWriter::add_fixed(Ie element, size_t size, Fields fields) {
  os::put_bytes(add(element, size), 1, fields);
}

void NsWriter::add_counted(Ie element, Fields fields, os::ConstBytes bytes) {
  add_with_length(element, fields, bytes, std::min<size_t>(bytes.size(), UINT8_MAX));
}

void NsWriter::add_text(Ie element, Fields fields, os::ConstBytes text, size_t max_text) {
  const os::ConstBytes characters = until_terminator(os::slice(text, 0, max_text));
  add_with_length(element, fields, characters, characters.size() + 1);
}

void NsWriter::add_with_length(Ie element, Fields fields, os::ConstBytes bytes, size_t length) {
  const size_t length_at = 1 + fields.size();
  const os::Bytes instance = add(element, length_at + 1 + length);
  if (instance.empty()) return;
  os::put_bytes(instance, 1, fields);
  instance[length_at] = length;
  os::put_bytes(instance, length_at + 1, bytes);
}

void NsWriter::add_facility(uint16_t component_count, os::ConstBytes block) {
  const os::Bytes instance = add(facility, align4(ie::facility::block + block.size()));
  if (instance.empty()) return;
  os::put_le16(instance, ie::facility::component_count, component_count);
  os::put_le16(instance, ie::facility::block_length, block.size());
  os::put_bytes(instance, ie::facility::block, block);
}

}  // namespace brm
