#include "brm_v/appl/cc/call/channels.h"

#include <algorithm>
#include <new>

#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

struct SwitchRequest {
  static constexpr size_t code = 0, b_channel = 1, direction = 3, count = 4, channels = 5, size = 36;
  static constexpr uint8_t both_ways = '0';
};

struct InitStopRequest {
  static constexpr size_t b_channel = 0, code = 1, rate = 2, parameters = 8, framing = 10;
  static constexpr size_t count = 16, channels = 17, size = 48;
};

constexpr uint8_t multi_channel_count = 6;
constexpr uint8_t channel_element_id = 0x18;

uint8_t line_rate(const cc_call_rec& call) {
  const uint8_t rate = call.layer_1.line_rate;
  if (call.profile->service_class != ServiceClass::data) return 0;
  switch (call.profile->service) {
    case service::data_56k: return Layer1Info::rate_56k;
    case service::v120: return rate == Layer1Info::rate_56k ? rate : 0;
    default: return rate;
  }
}

void cc_b_init_stop(cc_na_rec& access, const cc_call_rec& call, MphCode code) {
  using Layout = InitStopRequest;
  cc_b_chan_rec* const channel = access.channel(call.channels.first());
  if (!call.profile->starts_channel || channel == nullptr) return;
  if (std::exchange(channel->last_init_stop, code) == code) return;
  const Layer1Info& info = call.layer_1;
  std::array<uint8_t, Layout::size> request{};
  request[Layout::b_channel] = call.channels.first();
  request[Layout::code] = call.profile->switching_code;
  request[Layout::rate] = line_rate(call);
  os::put_bytes(request, Layout::parameters, call.profile->start_parameters);
  os::put_bytes(request, Layout::framing,
                std::array{info.stop_bits, info.data_bits, info.parity, info.asynchronous});
  request[Layout::count] = call.channels.count;
  os::put_bytes(request, Layout::channels, call.channels.all());
  cc_snd_to_mph(access, code, request);
}

bool is_traffic_channel(cc_na_rec& access, uint8_t number) {
  const VariantParameters& parameters = access.variant->parameters;
  const bool excluded =
      number == parameters.excluded_channel && access.type != access_type::without_d_channel;
  return access.channel(number) != nullptr && !excluded;
}

void cc_alloc_b_chan(cc_na_rec& access, uint8_t number, cc_call_rec& call) {
  access.channel(number)->active = &call;
}

// Only the call's own claim goes: a held call may stay.
void cc_free_b_chan(cc_na_rec& access, uint8_t number, const cc_call_rec& call) {
  cc_b_chan_rec* const channel = access.channel(number);
  if (channel != nullptr && channel->active == &call) channel->active = nullptr;
}

void cc_call_hold_clear(cc_na_rec& access, cc_call_rec& call) {
  call.held = false;
  if (cc_b_chan_rec* const channel = access.channel(call.channels.first())) {
    std::replace(channel->held.begin(), channel->held.end(), &call, static_cast<cc_call_rec*>(nullptr));
  }
}

cc_call_rec* any_call_on(const cc_b_chan_rec& channel) {
  for (cc_call_rec* const call : {channel.active, channel.held[0], channel.held[1]}) {
    if (call != nullptr) return call;
  }
  return nullptr;
}

// What a user's list comes to. The channel in use that stands first in the list decides.
enum class Claim : uint8_t { fresh, own, shared, invalid, taken_by_another };

Claim examine(const Job& job) {
  Claim claim = Claim::fresh;
  for (size_t i = job.channels.count; i-- > 0;) {
    const uint8_t number = job.channels.numbers[i];
    if (!is_traffic_channel(*job.access, number) || number > job.parameters().highest_channel)
      return Claim::invalid;
    const cc_b_chan_rec& channel = *job.access->channel(number);
    if (channel.carries(*job.call)) {
      claim = Claim::own;
    } else if (channel.has_held_call()) {
      claim = Claim::shared;
    } else if (channel.in_use()) {
      return Claim::taken_by_another;
    }
  }
  return claim;
}

// The first answer must tell the network a channel, though the user has named none.
void choose_for_first_answer(Job& job) {
  if (!job.call->needs_channel()) {
    job.channels.tell_network = true;
  } else if (job.call->channels.count == 0) {
    cc_find_free_b_chan(job);
  } else {
    job.call->channels.exclusive = true;
    cc_copy_call_chan_in_int_array(job);
  }
}

bool may_take(const cc_call_rec& call, const cc_b_chan_rec* channel, uint8_t number) {
  if (channel == nullptr || (channel->active != nullptr && !channel->carries(call))) return false;
  return call.channels.first() == 0 || call.channels.first() == number || !call.channels.exclusive;
}

}  // namespace

std::optional<uint8_t> cc_find_single_free_b_chan(cc_na_rec& access) {
  for (uint8_t i = 0; i < access.channel_count; ++i) {
    const uint8_t number = access.network_side() ? 1 + i : access.channel_count - i;
    if (is_traffic_channel(access, number) && access.channel(number)->active == nullptr) return number;
  }
  return {};
}

bool cc_find_free_b_chan(Job& job) {
  ChannelChoice& chosen = job.channels;
  cc_call_rec& call = *job.call;
  const bool wide = call.profile->service_class == ServiceClass::multi_channel;
  const uint8_t count = chosen.count != 0 ? chosen.count : wide ? multi_channel_count : 1;
  chosen.clear();
  chosen.count = count;
  for (size_t i = count; i-- > 0;) {
    const auto number = cc_find_single_free_b_chan(*job.access);
    if (!number) {
      for (const uint8_t taken : chosen.all()) cc_free_b_chan(*job.access, taken, call);
      chosen.clear();
      return false;
    }
    chosen.numbers[i] = *number;
    cc_alloc_b_chan(*job.access, *number, call);
  }
  call.channels.count = count;
  call.channels.numbers = chosen.numbers;
  chosen.tell_network = true;
  return true;
}

void cc_alloc_chan_list(Job& job) {
  job.call->channels = job.channels;
  for (const uint8_t number : job.channels.all()) cc_alloc_b_chan(*job.access, number, *job.call);
}

void cc_copy_call_chan_in_int_array(Job& job) {
  if (job.call->channels.count != 0) job.channels = {job.call->channels, job.channels.selection, true};
}

UserList cc_read_chani_list_from_acu(Job& job, size_t at) {
  using Layout = acu::ChannelList;
  cc_call_rec& call = *job.call;
  ChannelChoice& wanted = job.channels;
  const FieldReader list = job.acu.from(at);
  const uint8_t first = list[Layout::b_channel];
  const bool settled = call.channels.first() != 0 && call.channels.exclusive;
  const bool named = list[Layout::count] != 0 && first != ie::channel::none && first != ie::channel::any;
  if (!call.needs_channel() || settled || !named) return UserList::none_usable;
  if (list[Layout::count] > ChannelList::most) return UserList::invalid;

  wanted.count = list[Layout::count];
  wanted.exclusive = list[Layout::exclusive] != 0;
  wanted.tell_network = true;
  for (size_t i = 0; i < wanted.count; ++i)
    wanted.numbers[i] = list[Layout::b_channel + Layout::entry_size * i];

  switch (examine(job)) {
    case Claim::invalid: return UserList::invalid;
    case Claim::taken_by_another: return wanted.exclusive ? UserList::invalid : UserList::none_usable;
    case Claim::own: call.channels.exclusive = wanted.exclusive; return UserList::taken;
    case Claim::shared:
      if (job.event == ACU_CONN_RQ) wanted.tell_network = job.parameters().names_shared_channel;
      break;
    case Claim::fresh: break;
  }
  cc_reset_call_b_chan(*job.access, call);
  cc_alloc_chan_list(job);
  return UserList::taken;
}

bool cc_process_chani_list_from_acu(Job& job, size_t at) {
  const cc_call_rec& call = *job.call;
  const bool first_answer = call.answers_sent == 0;
  if (call.channels.count == 0 && job.access->has(CallOption::accept_without_channel)) return true;
  if (job.parameters().channel_fixed_by_first_answer && !first_answer) return true;

  const UserList list = cc_read_chani_list_from_acu(job, at);
  if (list == UserList::invalid) {
    cc_snd_acu_err_in(job, acu_error::bad_element, channel_element_id);
    return false;
  }
  if (list == UserList::none_usable && first_answer && job.access->has(CallOption::always_name_channel)) {
    choose_for_first_answer(job);
  }
  return true;
}

bool cc_alloc_b_chan_if_allowed(Job& job) {
  cc_na_rec& access = *job.access;
  cc_call_rec& call = *job.call;
  const uint8_t named = job.channels.first();
  if (named == 0) return true;
  if (!may_take(call, access.channel(named), named)) {
    job.cc_set_ns_error(Cause::channel_unavailable);
    call.cc_set_state(CallState::release_request);
    return false;
  }
  if (call.channels.first() != named) {
    const bool was_held = call.held;
    cc_reset_call_b_chan(access, call);
    cc_alloc_chan_list(job);
    if (was_held) cc_call_hold_set(access, call);
  }
  call.channels.exclusive = job.channels.exclusive;
  return true;
}

void cc_reset_call_b_chan(cc_na_rec& access, cc_call_rec& call) {
  const cc_b_chan_rec* const channel = access.channel(call.channels.first());
  if (channel == nullptr) return call.channels.clear();
  const bool was_held = call.held;
  cc_call_hold_clear(access, call);
  for (const uint8_t number : call.channels.all()) cc_free_b_chan(access, number, call);

  if (const cc_call_rec* const remaining = any_call_on(*channel)) {
    if (!was_held) switch_and_start(access, *remaining);
  } else {
    cc_b_init_stop(access, call, MPH_STOP_RQ);
    if (call.profile->switches_channel) cc_b_switch(access, call.channels.all(), switching::off);
  }
  call.channels.clear();
}

void cc_call_hold_set(cc_na_rec& access, cc_call_rec& call) {
  cc_b_chan_rec* const channel = access.channel(call.channels.first());
  if (call.held || channel == nullptr) return;
  call.held = true;
  cc_free_b_chan(access, call.channels.first(), call);
  channel->held[channel->held[0] == nullptr ? 0 : 1] = &call;
}

void make_active(cc_na_rec& access, cc_call_rec& call) {
  cc_b_chan_rec* const channel = access.channel(call.channels.first());
  if (channel == nullptr) return;
  cc_call_hold_clear(access, call);
  if (channel->active != nullptr && channel->active != &call) cc_call_hold_set(access, *channel->active);
  channel->active = &call;
}

void cc_b_switch(cc_na_rec& access, os::ConstBytes channels, uint8_t code) {
  using Layout = SwitchRequest;
  cc_b_chan_rec* const first = channels.empty() ? nullptr : access.channel(channels[0]);
  if (first == nullptr || std::exchange(first->last_switching_code, code) == code) return;
  std::array<uint8_t, Layout::size> request{};
  request[Layout::code] = code;
  request[Layout::b_channel] = channels[0];
  request[Layout::direction] = Layout::both_ways;
  request[Layout::count] = channels.size();
  os::put_bytes(request, Layout::channels, channels);
  cc_snd_to_mph(access, MPH_SWITCH_RQ, request);
}

void switch_path(cc_na_rec& access, const cc_call_rec& call) {
  if (call.profile->switches_channel) cc_b_switch(access, call.channels.all(), call.profile->switching_code);
}

void switch_and_start(cc_na_rec& access, const cc_call_rec& call) {
  switch_path(access, call);
  cc_b_init_stop(access, call, MPH_INIT_RQ);
}

void cc_call_clear(cc_na_rec& access, cc_call_rec& call) {
  cc_reset_call_b_chan(access, call);
  call.set_up.clear();
  // The timer goes on counting its starts, so that a late expiry of this call is never taken for the next
  // one's.
  EntityTimer display_wait = call.display_wait;
  display_wait.release();
  new (&call) cc_call_rec;
  call.display_wait = display_wait;
}

}  // namespace brm::call_control
