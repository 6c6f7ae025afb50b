#include "brm_v/appl/cc/adapter/diversion.h"

#include <array>

namespace brm {
namespace {

constexpr size_t request_argument = 18;

// Fixed bytes, some of which are the lengths of the texts that follow them.
struct Shape {
  uint8_t fixed_size = 0;
  std::array<uint8_t, 6> length_bytes{};  // a length is never the first byte, so 0 is an unused place
  uint8_t padding = 0;                    // in front of it in the MP's request

  size_t size_of(FieldReader argument) const {
    size_t size = fixed_size;
    for (const uint8_t at : length_bytes) size += at != 0 ? argument[at] : 0;
    return size;
  }
};

constexpr Shape invoke_shape(uint8_t operation) {
  switch (operation) {
    case 9:
    case 11: return {12, {4, 7, 11}, 1};
    case 10:
    case 12:
    case 13: return {6, {5}, 1};
    case 15: return {23, {4, 9, 12, 16, 20, 22}};
    case 16: return {7, {3, 6}};
    case 17: return {17, {4, 7, 8, 13, 16}};
    case 18: return {6, {5}};
    case 19: return {10, {5, 9}};
    case 20: return {1};
    default: return {};
  }
}

// The results of the two interrogations are lists. An item starts with the offset of the next, 0 in the
// last: from the item itself in a frame, and from the start of the record in a component.
constexpr size_t link_size = 2;
constexpr Shape served_user{5, {4}};
constexpr Shape diversion_from_mp{14, {7, 10, 10}};
constexpr Shape diversion_to_mp{14, {7, 10, 13}};

size_t write_served_users(FacilityComponent component, FieldWriter& frame, size_t at) {
  FieldReader item = component.argument();
  size_t end = at;
  while (item.size() >= served_user.fixed_size && !frame.overflowed()) {
    if (end != at) {
      frame.put_le16(at, align4(end) - at);
      at = align4(end);
    }
    end = frame.copy(at + link_size, item, link_size, served_user.size_of(item) - link_size);
    item = component.at(item.le16(0));
  }
  return end;
}

// The MP gets the first diversion only, without its bytes 2 and 3, which the length still counts.
size_t write_first_diversion(FieldReader item, FieldWriter& frame, size_t at) {
  constexpr size_t first_sent = 4;
  const size_t size = diversion_to_mp.size_of(item);
  frame.copy(at + link_size, item, first_sent, size - first_sent);
  return at + size;
}

std::optional<size_t> store_list(FieldReader item, const Shape& shape, FieldWriter& primitive,
                                 size_t record) {
  size_t offset = acu::Component::argument;
  while (!primitive.overflowed()) {
    const size_t size = shape.size_of(item);
    if (size > item.size()) break;
    primitive.copy(record + offset, item, 0, size);
    const uint16_t next = item.le16(0);
    if (next == 0) return offset + size - acu::Component::argument;
    primitive.put_le16(record + offset, align4(offset + size));
    offset = align4(offset + size);
    item = item.from(next);
  }
  return std::nullopt;
}

}  // namespace

size_t build_acu_diversion_in(FacilityComponent component, FieldWriter& frame, size_t at) {
  if (!component.has_argument()) return at;
  const FieldReader argument = component.argument();
  const uint8_t operation = component.operation();
  if (!component.is_invoke()) {
    if (operation == diversion_interrogation) return write_first_diversion(argument, frame, at);
    return operation == served_users_interrogation ? write_served_users(component, frame, at) : at;
  }
  const size_t end = frame.copy(at, argument, 0, invoke_shape(operation).size_of(argument));
  if (operation == diversion_leg_2) {  // the MP wants byte 9 behind bytes 10 to 13
    frame.copy(frame.copy(at + 9, argument, 10, 4), argument, 9, 1);
  }
  return end;
}

std::optional<size_t> store_diversion_argument(FieldReader frame, acu::ComponentType type, uint8_t operation,
                                               FieldWriter& primitive, size_t record) {
  if (type == acu::ComponentType::return_result) {
    const FieldReader list = frame.from(request_argument);
    if (operation == diversion_interrogation) return store_list(list, diversion_from_mp, primitive, record);
    return operation == served_users_interrogation ? store_list(list, served_user, primitive, record) : 0;
  }
  const Shape shape = invoke_shape(operation);
  const FieldReader argument = frame.from(request_argument + shape.padding);
  const size_t size = shape.size_of(argument);
  if (size > argument.size()) return std::nullopt;
  primitive.copy(record + acu::Component::argument, argument, 0, size);
  return size;
}

}  // namespace brm
