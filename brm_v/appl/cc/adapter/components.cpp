#include "brm_v/appl/cc/adapter/components.h"

namespace brm {

Extensions read_extensions(FieldReader primitive) {
  const uint16_t count = primitive.le16(acu::Extension::element_count);
  if (count == 0) return {};

  const uint32_t first = primitive.le32(acu::Extension::first_element);
  FieldReader rest = first == 0 ? FieldReader{} : primitive.from(first);
  size_t total = 0;
  for (uint16_t seen = 0; seen < count; ++seen) {
    const uint16_t length = rest.le16(acu::Element::length);
    if (length == 0) break;
    if (rest.le16(acu::Element::type) == acu::FacilityElement::type_value) {
      const FieldReader components = rest.from(0, length).from(acu::FacilityElement::components);
      return {.present = true, .first_component = FacilityComponent{components}};
    }
    total += length;
    rest = rest.from(length);
  }
  return {.present = true, .sound = total == primitive.le16(acu::Extension::total_length)};
}

}  // namespace brm
