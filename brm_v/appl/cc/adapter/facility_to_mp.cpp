#include "brm_v/appl/cc/adapter/facility_to_mp.h"

#include "brm_v/appl/cc/adapter/diversion.h"
#include "brm_v/appl/cc/adapter/kp_msg.h"

namespace brm {
namespace {

using acu::ComponentType;

struct SummaryEntry {
  static constexpr size_t type = 1, operation = 2, problem = 3, invoke_id = 5, argument = 8;
  static constexpr size_t short_size = 8, long_size = 12;
};

struct ChargeEntry {
  static constexpr size_t operation = 1, availability = 2, charge_type = 3, billing_id = 4;
  static constexpr size_t amount = 6, multiplier = 10, count = 11, items = 12;
  static constexpr size_t unit_item_size = 6;
};

struct FacilityFrame {
  static constexpr size_t type = 12, operation = 13, problem = 14, invoke_id = 16, argument = 20;
};

// These give the size of the entry that they wrote: 0 for a component that has none.

size_t get_acu_fac_component(FacilityComponent component, FieldWriter& frame, size_t at) {
  const ComponentType type = component.type();
  const bool uus_request = component.is_invoke() && component.operation() == user_to_user_service;
  const bool bare_answer = (type == ComponentType::return_result || type == ComponentType::return_error) &&
                           !component.has_argument();
  if (!uus_request && !bare_answer) return 0;

  const size_t size = uus_request ? SummaryEntry::long_size : SummaryEntry::short_size;
  frame.fill(at, size, 0);
  frame.put(at + SummaryEntry::type, os::raw(type));
  frame.put(at + SummaryEntry::operation, component.operation());
  frame.put_le16(at + SummaryEntry::problem, component.problem());
  frame.put_le16(at + SummaryEntry::invoke_id, component.invoke_id());
  if (uus_request) frame.copy(at + SummaryEntry::argument, component.argument(), 0, uus_argument_size);
  return size;
}

size_t write_currency(FieldReader argument, bool at_end, FieldWriter& frame, size_t at) {
  constexpr size_t amount = 4, multiplier = 8;
  const uint8_t length = argument[at_end ? 14 : 9];
  frame.put_le32(at + ChargeEntry::amount, argument.le32(amount));
  frame.put(at + ChargeEntry::multiplier, argument[multiplier]);
  frame.put(at + ChargeEntry::count, length);
  frame.copy(at + ChargeEntry::items, argument, at_end ? 16 : 10, length);
  return ChargeEntry::items + align4(length);
}

size_t get_acu_aoc_recorded_u_list(FacilityComponent component, bool at_end, FieldWriter& frame, size_t at) {
  constexpr size_t unit_type = 2, units = 4, unit_size = 8;
  size_t size = ChargeEntry::items;
  uint8_t count = 0;
  for (FieldReader unit = component.at(component.argument().le16(at_end ? 8 : 4));
       unit.size() >= unit_size && !frame.overflowed(); unit = component.at(unit.le16(0))) {
    frame.put_le16(at + size, unit[unit_type]);
    frame.put_le32(at + size + 2, unit.le32(units));
    size += ChargeEntry::unit_item_size;
    ++count;
  }
  frame.put(at + ChargeEntry::count, count);
  return size;
}

size_t get_acu_ext_fac_asn1_operation(FacilityComponent component, FieldWriter& frame, size_t at) {
  constexpr uint8_t free_of_charge = 1;  // 0 is "not available"; neither has an amount
  constexpr uint8_t total = 1;
  const uint8_t operation = component.operation();
  const FieldReader argument = component.argument();
  frame.fill(at, ChargeEntry::items, 0);
  frame.put(at + ChargeEntry::operation, operation);
  frame.put(at + ChargeEntry::availability, argument[0]);
  if (argument[0] <= free_of_charge) return ChargeEntry::items;

  const bool at_end = operation == charge_currency_at_end || operation == charge_units_at_end;
  frame.put(at + ChargeEntry::charge_type, at_end ? total : argument[1]);
  frame.put(at + ChargeEntry::billing_id, argument[at_end ? 1 : 2]);
  const bool in_units = operation == charge_units_during_call || operation == charge_units_at_end;
  return in_units ? get_acu_aoc_recorded_u_list(component, at_end, frame, at)
                  : write_currency(argument, at_end, frame, at);
}

size_t get_acu_ext_fac_asn1_component(FacilityComponent component, FieldWriter& frame, size_t at) {
  const uint8_t operation = component.operation();
  const bool charge = operation >= charge_currency_during_call && operation <= charge_units_at_end;
  if (!component.is_invoke() || !charge || !component.has_argument()) return 0;
  return get_acu_ext_fac_asn1_operation(component, frame, at);
}

// Every entry starts with its size, except the last of a list that ends with a 0 there.
enum class ListEnd : uint8_t { counted, marked };

std::optional<EntryList> write_entries(FieldReader primitive, FieldWriter& frame, size_t at, ListEnd end,
                                       size_t (*write_entry)(FacilityComponent, FieldWriter&, size_t)) {
  const Extensions extensions = read_extensions(primitive);
  if (!extensions.sound) return std::nullopt;
  if (!extensions.present) return EntryList{};

  EntryList list{.size = align4(at + 1) - at};
  frame.put(at, list.size);
  size_t last_entry = 0;
  for (auto component = extensions.first_component; component; component = component.next()) {
    const size_t size = write_entry(component, frame, at + list.size);
    if (size == 0) continue;
    if (size > UINT8_MAX) return std::nullopt;
    last_entry = at + list.size;
    frame.put(last_entry, size);
    list.size += size;
    ++list.count;
  }
  if (end == ListEnd::marked && list.count > 0) frame.put(last_entry, 0);
  return list;
}

std::optional<KpCode> acu_ext_fac_process_operation(FacilityComponent component) {
  const uint8_t operation = component.operation();
  if (operation >= first_diversion_operation && operation <= last_diversion_operation)
    return KP_FAC_DIVERSION;
  if (operation == begin_three_party || operation == end_three_party) return KP_FAC_3PTY;
  if (operation == user_to_user_service) return KP_FAC_UUS;

  const bool tagged_result = !component.is_invoke() && component.tag() == request_tag;
  if (operation == malicious_call_id || tagged_result) return KP_FAC_MCID;
  return std::nullopt;
}

std::optional<KpCode> message_code(FacilityComponent component) {
  switch (component.type()) {
    case ComponentType::invoke:
    case ComponentType::return_result: return acu_ext_fac_process_operation(component);
    case ComponentType::return_error:
    case ComponentType::reject: return KP_FAC_ERROR;
  }
  return std::nullopt;
}

void acu_ext_fac_process_comp(const MsgHeader& call, FacilityComponent component) {
  const auto code = message_code(component);
  if (!code) return;
  kp_msg frame = fill_bri_message_header(call, *code);
  frame.put(FacilityFrame::type, os::raw(component.type()));
  frame.put(FacilityFrame::operation, component.operation());
  if (component.type() != ComponentType::return_error)
    frame.put_be16(FacilityFrame::problem, component.problem());
  frame.put_be16(FacilityFrame::invoke_id, component.invoke_id());

  size_t end = FacilityFrame::argument;
  if (code == KP_FAC_DIVERSION) {
    end = build_acu_diversion_in(component, frame, end);
  } else if (code == KP_FAC_UUS && component.is_invoke() && component.has_argument()) {
    end = frame.copy(end, component.argument(), 0, uus_argument_size);
  }
  frame.send_whole(end);
}

}  // namespace

std::optional<EntryList> get_acu_ext_ets_info(FieldReader primitive, FieldWriter& frame, size_t at) {
  return write_entries(primitive, frame, at, ListEnd::marked, get_acu_fac_component);
}

std::optional<EntryList> get_acu_ext_ets_aoc_info(FieldReader primitive, FieldWriter& frame, size_t at) {
  return write_entries(primitive, frame, at, ListEnd::counted, get_acu_ext_fac_asn1_component);
}

void send_facility_components(const stack_msg& primitive) {
  const Extensions extensions = read_extensions(FieldReader{primitive.area()});
  for (auto component = extensions.first_component; component; component = component.next()) {
    acu_ext_fac_process_comp(primitive, component);
  }
}

}  // namespace brm
