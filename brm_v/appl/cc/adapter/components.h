// Reading the facility components of a primitive. No walk leaves the facility element.
#pragma once

#include "brm_v/appl/cc/acu.h"
#include "brm_v/appl/init/fields.h"

namespace brm {

// The operation values that the adapter treats in a way of their own.
enum FacilityOperation : uint8_t {
  charge_currency_during_call = 4,
  charge_units_during_call = 5,
  charge_currency_at_end = 6,
  charge_units_at_end = 7,
  first_diversion_operation = 9,
  diversion_interrogation = 13,
  served_users_interrogation = 14,
  diversion_leg_2 = 17,
  last_diversion_operation = 20,
  begin_three_party = 24,
  end_three_party = 25,
  user_to_user_service = 33,
  malicious_call_id = 41,
};

// Component::tag of an invoke and a return error, and of the other two.
constexpr uint8_t request_tag = 7;
constexpr uint8_t answer_tag = 6;

constexpr size_t uus_argument_size = 2;

class FacilityComponent {
 public:
  // `record` reaches to the end of the element.
  explicit FacilityComponent(FieldReader record) : record_(record) {}

  explicit operator bool() const { return record_.size() >= acu::Component::argument; }
  FacilityComponent next() const { return FacilityComponent{at(record_.le16(acu::Component::next))}; }

  acu::ComponentType type() const { return acu::ComponentType{record_[acu::Component::type]}; }
  bool is_invoke() const { return type() == acu::ComponentType::invoke; }
  uint8_t tag() const { return record_[acu::Component::tag]; }
  uint16_t invoke_id() const { return record_.le16(acu::Component::invoke_id); }
  uint16_t problem() const { return record_.le16(acu::Component::problem); }
  uint8_t operation() const { return record_[acu::Component::operation]; }

  bool has_argument() const { return record_.le16(acu::Component::argument_offset) != 0; }
  FieldReader argument() const { return at(record_.le16(acu::Component::argument_offset)); }

  // What an offset from the start of the record leads to; nothing for 0. Lists are linked that way.
  FieldReader at(uint16_t offset) const { return offset == 0 ? FieldReader{} : record_.from(offset); }

 private:
  FieldReader record_;
};

struct Extensions {
  bool present = false;
  bool sound = true;  // false if there is no facility element and the sizes of the others do not add up
  FacilityComponent first_component{{}};
};

Extensions read_extensions(FieldReader primitive);

}  // namespace brm
