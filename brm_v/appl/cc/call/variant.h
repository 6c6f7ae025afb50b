// Whatever differs between national ISDN variants, and how an access is bound to one of them. A module
// serves one variant at a time, and this one carries ETSI only.
#pragma once

#include "brm_v/appl/cc/call/elements.h"

namespace brm::call_control {

struct Job;

struct VariantParameters {
  bool called_subaddress;
  bool calling_subaddress;
  Cause no_profile_cause;
  bool supplementary_services;
  bool uui;
  bool uui_in_alerting;
  bool digits_after_set_up;
  bool suspend_resume;
  bool restarts;
  bool user_side_chooses_channel;
  uint8_t types_that_name_channel;  // a mask of access types
  bool channel_fixed_by_first_answer;
  bool names_shared_channel;
  uint8_t excluded_channel;
  uint8_t highest_channel;
  bool proceeding_before_answer;
  bool keypad_from_user;
  bool facility_elements;
  bool resolves_collisions;
  uint16_t forbidden_outgoing_options;
};

struct Variant {
  VariantParameters parameters;
  std::span<const cc_service_rec> services;
  OfferedService (*check_service)(const NsReader& set_up);
  IeView (*get_ie)(const NsReader& primitive, Ie element);
  void (*get_chan_id)(const NsReader& primitive, ChannelChoice& channels);

  // Fills the message, and may change its code and connection id. False for a code that it does not know.
  bool (*build)(const Job& job, const NsFields& fields, stack_msg& msg);
};

// Null when the variant lacks that service.
const cc_service_rec* cc_access_service(const Variant& variant, uint8_t id);

enum class ConfigResult : uint8_t {
  accepted = 0,
  wrong_access = 1,
  no_memory = 5,
  second_operator = 10,
  variant_absent = 11,
  no_network_index = 12,
  unknown_profile = 20,
};

// Binds an access to the variant of this operator, or of its country's first if the country lacks that one.
ConfigResult cc_check_network(cc_na_rec& access, uint16_t country, uint8_t network_operator);

// Gives back one use of a network index.
void cc_dec_net_idx(uint8_t index);

void cc_reset_op_idx();

}  // namespace brm::call_control
