#include "brm_v/appl/cc/call/etsi.h"

#include <algorithm>

namespace brm::call_control {
namespace {

constexpr VariantParameters ETS_CC_PARAM_TAB{
    .called_subaddress = true,
    .calling_subaddress = true,
    .no_profile_cause = Cause::incompatible_destination,
    .supplementary_services = true,
    .uui = true,
    .uui_in_alerting = true,
    .digits_after_set_up = true,
    .suspend_resume = true,
    .restarts = true,
    .user_side_chooses_channel = false,
    .types_that_name_channel = 0,
    .channel_fixed_by_first_answer = false,
    .names_shared_channel = true,
    .excluded_channel = 16,
    .highest_channel = 31,
    .proceeding_before_answer = false,
    .keypad_from_user = true,
    .facility_elements = true,
    .resolves_collisions = true,
    .forbidden_outgoing_options = 0,
};

using namespace capability;
using namespace transfer_rate;
using ie::absent;

constexpr uint8_t no_negotiation = 0;

constexpr cc_service_rec ETS_T_CC_SERVICES[] = {
    {'V', teleservice::telephony, speech, k64, protocol::a_law},
    {'F', teleservice::fax_group_3, audio, k64, protocol::a_law},
    {'D', absent, digital, k64},
    {'X', absent, digital, k64, absent, absent, protocol::x25, protocol::x25},
    {'M', absent, audio, k64, protocol::a_law},
    {'K', absent, digital, k64, protocol::v110, no_negotiation},
    {'1', absent, digital, k64, protocol::v110, no_negotiation},
    {'2', absent, digital, k64},
    {'O', absent, video, k64},
    {'7', absent, digital_with_tones, k64, protocol::h221},
    {'4', teleservice::fax_group_4, digital, k64},
    {'0', absent, digital, k384},
    {'H', absent, digital, k1536},
    {'I', absent, digital, k1920},
    {'S', absent, digital, k128},
    {'3', absent, audio, k64, protocol::a_law},
    {'l', teleservice::teletex, digital, k64},
    {'s', teleservice::osi, digital, k64},
    {'o', teleservice::videotex, digital, k64},
    {'x', teleservice::mixed_mode, digital, k64},
};

// An element that is heeded only in some of the primitives that can carry it.
struct Restriction {
  Ie element;
  std::array<uint8_t, 12> codes;
};

constexpr Restriction restrictions[] = {
    {Ie::called_number, {NS_CONN_IN, NS_INFO_IN}},
    {Ie::called_subaddress, {NS_CONN_IN}},
    {Ie::keypad, {NS_INFO_IN}},
    {Ie::display,
     {NS_CONN_IN, NS_CONN_CO, NS_CLEAR_IN, NS_CLEAR_CO, NS_INFO_IN, NS_SUSPEND_CO, NS_ALERT_IN,
      NS_CALL_PROC_IN, NS_SETUP_ACK_IN, NS_PROGRESS_IN, NS_RESUME_CO, NS_NOTIFY_IN}},
};

IeView ets_get_ie(const NsReader& primitive, Ie element) {
  for (const auto& [restricted, codes] : restrictions) {
    if (restricted == element && std::find(codes.begin(), codes.end(), primitive.code()) == codes.end())
      return {};
  }
  return primitive.first(element);
}

os::ConstBytes named_channels(IeView instance) {
  return instance[ie::channel::interface_type] != 0 ? instance.counted(ie::channel::length)
                                                    : instance.bytes(ie::channel::selection, 1);
}

void ets_cc_get_chan_id(const NsReader& primitive, ChannelChoice& channels) {
  IeView instance = primitive.first(Ie::channel);
  channels.selection = instance[ie::channel::selection];
  if (channels.selection == ie::channel::none) return;
  channels.exclusive = instance[ie::channel::exclusive] != 0;
  if (primitive.code() != NS_RESTART_IN) {
    const bool listed = instance[ie::channel::interface_type] != 0;
    channels.count = 1;
    channels.numbers[0] = listed ? instance[ie::channel::length + 1] : channels.selection;
    return;
  }
  for (size_t at = 0; instance && at < ChannelList::most; instance = instance.next(), ++at) {
    os::put_bytes(channels.numbers, at, named_channels(instance));
  }
}

}  // namespace

constinit const Variant ets_variant{
    .parameters = ETS_CC_PARAM_TAB,
    .services = ETS_T_CC_SERVICES,
    .check_service = ets_net_checking_service,
    .get_ie = ets_get_ie,
    .get_chan_id = ets_cc_get_chan_id,
    .build = ets_cc_build_to_ns,
};

}  // namespace brm::call_control
