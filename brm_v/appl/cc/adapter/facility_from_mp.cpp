#include "brm_v/appl/cc/adapter/facility_from_mp.h"

#include "brm_v/appl/cc/adapter/components.h"
#include "brm_v/appl/cc/adapter/diversion.h"
#include "brm_v/appl/cc/adapter/kp_msg.h"
#include "brm_v/appl/init/entity.h"

namespace brm {
namespace {

using namespace acu;

// A component in the facility data of a call message. Byte 0 of the data is the offset of the first.
struct MpComponent {
  static constexpr size_t length = 0;  // 0 in the last, which runs to the end of the data
  static constexpr size_t type = 1, operation = 2, problem = 3, invoke_id = 5, argument = 8;
};

struct RequestFrame {
  static constexpr size_t type = 12, operation = 13, problem = 14, invoke_id = 16, argument = 20;
};

constexpr size_t request_element = 132;
constexpr size_t request_record = request_element + FacilityElement::components;
constexpr uint8_t plain_facility_code = 60;

struct ComponentHead {
  ComponentType type;
  uint8_t operation;
  uint16_t invoke_id;
  uint16_t problem = 0;

  bool is_operation() const { return type == ComponentType::invoke || type == ComponentType::return_result; }
  bool is_refusal() const { return type == ComponentType::return_error || type == ComponentType::reject; }

  void write(FieldWriter& primitive, size_t record, bool with_argument) const {
    const bool request = type == ComponentType::invoke || type == ComponentType::return_error;
    primitive.put_le16(record + Component::argument_offset, with_argument ? Component::argument : 0);
    primitive.put(record + Component::type, os::raw(type));
    primitive.put(record + Component::tag, request ? request_tag : answer_tag);
    primitive.put_le16(record + Component::invoke_id, invoke_id);
    primitive.put_le16(record + Component::problem, type == ComponentType::reject ? problem : 0);
    primitive.put_le16(record + Component::operation, operation);
  }
};

void store_facility_ext_header(FieldWriter& primitive, size_t place, size_t end, uint16_t components) {
  primitive.put_le16(Extension::element_count, 1);
  primitive.put_le16(Extension::total_length, end - place);
  primitive.put_le32(Extension::first_element, place);
  primitive.put_le16(place + Element::type, FacilityElement::type_value);
  primitive.put_le16(place + Element::length, end - place);
  primitive.put_le16(place + FacilityElement::component_count, components);
}

// Calls visit(head, argument, argument size, is last) for each component. False at the first bad one.
template <class Visit>
bool walk_components(FieldReader data, size_t length, Visit visit) {
  for (size_t at = data[0]; at + MpComponent::argument <= length;) {
    const FieldReader given = data.from(at);
    const ComponentHead head{ComponentType{given[MpComponent::type]}, given[MpComponent::operation],
                             given.le16(MpComponent::invoke_id), given.le16(MpComponent::problem)};
    const bool last = given[MpComponent::length] == 0;
    const size_t size = last ? length - at : given[MpComponent::length];
    if (size < MpComponent::argument || at + size > length) return false;
    if (!head.is_operation() && !head.is_refusal()) return false;
    visit(head, given.from(MpComponent::argument), size - MpComponent::argument, last);
    if (last) return true;
    at += size;
  }
  return false;
}

ComponentHead requested_head(FieldReader frame) {
  return {ComponentType{frame[RequestFrame::type]}, frame[RequestFrame::operation],
          frame.le16(RequestFrame::invoke_id), frame.le16(RequestFrame::problem)};
}

// For a request of one component, whose argument is already in place.
size_t finish_request(FieldWriter& primitive, const ComponentHead& head, size_t argument_size = 0) {
  const size_t end = request_record + Component::argument + argument_size;
  head.write(primitive, request_record, argument_size > 0);
  store_facility_ext_header(primitive, request_element, end, 1);
  return end;
}

void build_acu_ext_facility(FieldWriter& primitive, uint8_t code) {
  primitive.put(Facility::action, 'b');
  primitive.put(Facility::code, code);
  primitive.put(Facility::cause, nil_byte);
  primitive.fill(Facility::called_address, Facility::called_address_size, nil_byte);
}

std::optional<size_t> build_acu_diversion_rq(FieldWriter& primitive, FieldReader frame) {
  const ComponentHead head = requested_head(frame);
  if (!head.is_operation()) return std::nullopt;
  const auto size = store_diversion_argument(frame, head.type, head.operation, primitive, request_record);
  if (!size) return std::nullopt;
  build_acu_ext_facility(primitive,
                         head.type == ComponentType::invoke ? head.operation : plain_facility_code);
  return finish_request(primitive, head, *size);
}

std::optional<size_t> build_acu_uus_rq(FieldWriter& primitive, FieldReader frame) {
  const ComponentHead head = requested_head(frame);
  if (!head.is_operation() || head.operation != user_to_user_service) return std::nullopt;
  const size_t size = head.type == ComponentType::invoke ? uus_argument_size : 0;
  primitive.copy(request_record + Component::argument, frame, RequestFrame::argument, size);
  build_acu_ext_facility(primitive, plain_facility_code);
  return finish_request(primitive, head, size);
}

std::optional<size_t> build_acu_fac_error_rq(FieldWriter& primitive, FieldReader frame) {
  const ComponentHead head = requested_head(frame);
  if (!head.is_refusal()) return std::nullopt;
  build_acu_ext_facility(primitive, plain_facility_code);
  return finish_request(primitive, head);
}

std::optional<size_t> build_acu_mcid_rq(FieldWriter& primitive, FieldReader frame) {
  ComponentHead head = requested_head(frame);
  if (!head.is_operation()) return std::nullopt;
  head.operation = malicious_call_id;
  build_acu_ext_facility(primitive, plain_facility_code);
  return finish_request(primitive, head);
}

}  // namespace

std::optional<size_t> store_facility_components(FieldWriter& primitive, size_t place, FieldReader data,
                                                size_t length) {
  uint16_t count = 0;
  if (!walk_components(data, length, [&](auto...) { ++count; })) return std::nullopt;

  size_t record = place + FacilityElement::components;
  walk_components(data, length, [&](const ComponentHead& head, FieldReader argument, size_t size, bool last) {
    const size_t record_size = Component::argument + align4(size);
    primitive.fill(record, record_size, 0);
    head.write(primitive, record, size > 0);
    primitive.copy(record + Component::argument, argument, 0, size);
    if (!last) primitive.put_le16(record + Component::next, record_size);
    record += record_size;
  });
  store_facility_ext_header(primitive, place, record, count);
  return record;
}

std::optional<size_t> build_acu_3pty_rq(FieldWriter& primitive, FieldReader frame) {
  constexpr size_t type = 18, operation = 19, invoke_id = 20;
  const ComponentHead head{ComponentType{frame[type]}, frame[operation], frame[invoke_id]};
  if (!head.is_operation()) return std::nullopt;
  primitive.copy(Facility::service, frame, kp_msg_hdr::size, 4);
  return finish_request(primitive, head);
}

std::optional<size_t> send_mcid_rq(FieldWriter& primitive, FieldReader frame) {
  // This one's stated size leaves out the head of the element.
  const ComponentHead head{ComponentType::invoke, malicious_call_id, frame[kp_msg_hdr::size]};
  return finish_request(primitive, head) - FacilityElement::components;
}

std::optional<size_t> build_acu_facility_components(FieldWriter& primitive, FieldReader frame) {
  switch (frame[kp_msg_hdr::code]) {
    case KP_FAC_DIVERSION_RQ: return build_acu_diversion_rq(primitive, frame);
    case KP_FAC_3PTY_RQ: return build_acu_3pty_rq(primitive, frame);
    case KP_FAC_UUS_RQ: return build_acu_uus_rq(primitive, frame);
    case KP_FAC_ERROR_RQ: return build_acu_fac_error_rq(primitive, frame);
    case ACU_MCID_RQ: return build_acu_mcid_rq(primitive, frame);
    default: return std::nullopt;
  }
}

}  // namespace brm
