#include "brm_v/appl/cc/call/config.h"

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/init/trace.h"

namespace brm::call_control {
namespace {

using Layout = cc_config_rec;

constexpr AccessMode unspecified_mode{2};
constexpr size_t profile_id_room = 24;

template <class Value>
Value first_given(Value value, Value fallback) {
  return value != Value{} ? value : fallback;
}

// Gives each access block to `handle`, placed so that the offsets of the first block apply to it.
template <class Handle>
ConfigResult for_each_block(FieldReader record, Handle handle) {
  for (size_t i = 0; i < record[Layout::block_count]; ++i) {
    const ConfigResult result = handle(record.from(i * Layout::block_size));
    if (result != ConfigResult::accepted) return result;
  }
  return ConfigResult::accepted;
}

// The values 0 and 1 stand for two sets of defaults, so that no option at all needs a code of its own.
uint16_t decode_options(uint16_t coded, uint16_t for_0, uint16_t for_1) {
  constexpr uint16_t no_options = 0x8000;
  return coded == 0 ? for_0 : coded == 1 ? for_1 : coded == no_options ? 0 : coded;
}

uint16_t call_options(const cc_na_rec& access, uint16_t coded) {
  using enum CallOption;
  using os::raw;
  constexpr uint16_t common = raw(report_alerting) | raw(auto_alert_voice);
  uint16_t options = decode_options(coded, common | raw(auto_alert_data), common | raw(auto_connect_data));
  if (ptp_mode[access.id]) options |= raw(auto_call_proceeding);
  if ((access.type & access.variant->parameters.types_that_name_channel) != 0)
    options |= raw(always_name_channel);
  if (access.network_side()) options = (options | raw(always_name_channel)) & ~raw(accept_without_channel);
  return options;
}

void count_channels(cc_na_rec& access) {
  const uint8_t highest = access.variant->parameters.highest_channel;
  if (access.type == access_type::primary) access.channel_count = highest;
  if (access.type == access_type::without_d_channel) access.channel_count = highest + 1;
}

Address read_address(FieldReader block, size_t number_at, size_t subaddress_at) {
  Address address{.subaddress = Subaddress{block.bytes(subaddress_at, longest_subaddress)}};
  if (block[number_at] != 0) address.number = Number{block.bytes(number_at, longest_number)};
  return address;
}

// A profile whose service the variant lacks is skipped.
ConfigResult configure_entry(cc_na_rec& access, FieldReader block) {
  cc_addr_entry& entry = access.entry;
  entry.address = read_address(block, Layout::entry_number, Layout::entry_subaddress);
  entry.forwarding_entity = Entity{block[Layout::forwarding_entity]};
  entry.channel_filter = block[Layout::channel_filter];
  entry.data_byte = block[Layout::entry_data];
  entry.profile_count = 0;
  for (const uint8_t id : block.bytes(Layout::profile_ids, profile_id_room)) {
    if (id == service::unknown) return ConfigResult::accepted;
    const cc_profile_rec* const profile = cc_access_profile(id);
    if (profile == nullptr) break;
    if (cc_access_service(*access.variant, profile->service) == nullptr) continue;
    if (entry.profile_count == entry.profiles.size()) break;
    entry.profiles[entry.profile_count++] = profile;
  }
  return ConfigResult::unknown_profile;
}

ConfigResult configure_access(FieldReader record, FieldReader block) {
  cc_na_rec* const found = cc_access_na(block[Layout::access]);
  if (found == nullptr) return ConfigResult::wrong_access;
  cc_na_rec& access = *found;

  // The hardware has been reset, so the calls end without a word to the physical layer.
  access.channels = {};
  for (cc_call_rec& call : access.calls) cc_call_clear(access, call);

  access.physical_access =
      block[Layout::has_physical_access] != 0 ? block[Layout::physical_access] : access.id;
  access.entry.user = {Entity{block[Layout::user_entity]}, block[Layout::user_sapi]};
  access.mode = first_given(AccessMode{block[Layout::mode]}, unspecified_mode);

  const uint16_t country = first_given(record.le16(Layout::fallback_country), default_country);
  const uint8_t network_operator = first_given(record[Layout::fallback_operator], etsi_operator);
  const ConfigResult binding =
      cc_check_network(access, first_given(block.le16(Layout::country), country),
                       first_given(block[Layout::network_operator], network_operator));
  if (binding != ConfigResult::accepted) return binding;

  count_channels(access);
  access.progress_options = block.le16(Layout::progress_options);
  access.call_options = call_options(access, block.le16(Layout::call_options));
  access.outgoing_options =
      decode_options(block.le16(Layout::outgoing_options), os::raw(OutgoingOption::progress_is_answer), 0) &
      ~access.variant->parameters.forbidden_outgoing_options;
  access.expected_digits = block[Layout::expected_digits];
  access.local_address = read_address(block, Layout::local_number, Layout::local_subaddress);
  return block[Layout::entry_marker] != nil_byte ? configure_entry(access, block) : ConfigResult::accepted;
}

ConfigResult build_access(FieldReader block) {
  const uint8_t id = block[Layout::access];
  if (id >= access_count) print_trap(id + 1, "cc_build_object", 130);
  if (id >= access_count || cc_access_na(id) != nullptr) return ConfigResult::wrong_access;
  const uint8_t type = first_given(block[Layout::access_type], access_type::basic);
  return create_access(id, type, block[Layout::call_records]) != nullptr ? ConfigResult::accepted
                                                                         : ConfigResult::no_memory;
}

}  // namespace

ConfigResult cc_build_object(FieldReader record) { return for_each_block(record, build_access); }

ConfigResult cc_config(FieldReader record) {
  return for_each_block(record, [record](FieldReader block) { return configure_access(record, block); });
}

Result cc_reset_config(uint8_t nai) {
  const cc_na_rec* const access = cc_access_na(nai);
  if (access != nullptr) cc_dec_net_idx(access->network_index);
  return result_of(access != nullptr);
}

}  // namespace brm::call_control
