// What call control knows between two messages: the accesses, with their B channels and their calls.
#pragma once

#include <array>
#include <span>

#include "brm_v/appl/cc/acu.h"
#include "brm_v/appl/cc/call/address.h"
#include "brm_v/appl/cc/call/profiles.h"
#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/message.h"
#include "brm_v/appl/init/timer.h"

namespace brm::call_control {

struct Variant;

enum class CallState : uint8_t {
  idle = 0,  // the record is free
  call_initiated = 1,
  overlap_sending = 2,
  proceeding = 3,
  presented = 6,
  connect_request = 8,
  active = 10,
  disconnect_indication = 12,
  refused = 14,  // call control is releasing an incoming call of which the user never heard
  suspend_request = 15,
  resume_request = 17,
  release_request = 19,
  facility_pending = 21,
  overlap_receiving = 100,
  presented_after_overlap = 101,
  diversion_pending = 254,
};

// The answers to an incoming call, in the order in which they may be given.
enum class Answer : uint8_t { set_up_acknowledge = 1, call_proceeding = 2, alerting = 4, connect = 8 };

enum class FacilityCode : uint8_t {
  none = 0,
  activate_diversion = 9,  // the operations of the network's diversion, which concern no call
  deactivate_diversion = 10,
  interrogate_diversion = 13,
  interrogate_served_numbers = 14,
  register_diversion = 21,
  local_diversion = 22,
  hold = 25,
  retrieve = 26,
  alternate = 27,
  transfer = 28,
  three_party = 29,
  information = 50,
  transparent = 100,
};

// Whom call control talks to on the user's side.
struct User {
  Entity entity = Entity::nil;
  uint8_t sapi = 0;

  bool takes_calls() const { return sapi == acu::call_sapi; }
};

struct ChannelList {
  static constexpr size_t most = 30;

  uint8_t count = 0;
  bool exclusive = false;
  std::array<uint8_t, most + 1> numbers{};

  uint8_t first() const { return numbers[0]; }  // 0: none
  os::ConstBytes all() const { return os::slice(os::ConstBytes{numbers}, 0, count); }

  void clear() {
    count = 0;
    numbers = {};
  }
};

struct cc_call_rec {
  uint8_t conn_id = 0;
  User user;
  CallState state = CallState::idle;
  CallState previous_state = CallState::idle;
  uint8_t answers_sent = 0;

  const cc_profile_rec* profile = &no_profile;
  const cc_service_rec* service = nullptr;
  Layer1Info layer_1;
  ChannelList channels;
  bool held = false;
  bool uui_allowed = false;
  bool uui_requested = false;

  FacilityCode pending_facility = FacilityCode::none;
  EntityTimer display_wait;  // for the network's answer to a hold or retrieve asked for by keypad
  uint16_t invoke_id = 0;    // of the last component that call control itself has sent
  uint8_t last_ns_code = 0;
  uint8_t last_acu_code = 0;
  uint8_t cause = 0;  // of the clearing so far

  Number overlap_digits;
  KeptMsg set_up;  // while those digits are being collected

  bool is_voice() const { return profile->service_class == ServiceClass::voice; }
  bool needs_channel() const { return profile->service_class != ServiceClass::no_b_channel; }

  // Whether this answer or a later one has gone out.
  bool has_reached(Answer answer) const { return answers_sent >= os::raw(answer); }

  void cc_set_state(CallState next) { previous_state = std::exchange(state, next); }
};

// The switching codes that do not come from a profile.
namespace switching {
constexpr uint8_t off = 'O', close_loop = 'Y', open_loop = 'Z';
}

struct cc_b_chan_rec {
  cc_call_rec* active = nullptr;
  std::array<cc_call_rec*, 2> held{};
  uint8_t last_switching_code = switching::off;
  MphCode last_init_stop = MPH_STOP_RQ;

  bool has_held_call() const { return held[0] != nullptr || held[1] != nullptr; }
  bool in_use() const { return active != nullptr || has_held_call(); }
  bool carries(const cc_call_rec& call) const {
    return active == &call || held[0] == &call || held[1] == &call;
  }
};

// Which incoming calls a user takes.
struct cc_addr_entry {
  static constexpr size_t most_profiles = 21;

  User user;
  Address address;
  uint8_t channel_filter = 0;
  Entity forwarding_entity{};
  uint8_t data_byte = 0;  // goes to the user with every call
  uint8_t profile_count = 0;
  std::array<const cc_profile_rec*, most_profiles> profiles{};

  // The first of them with this service or this class, or null.
  template <class Key>
  const cc_profile_rec* get_p_cc_service(Key cc_profile_rec::*field, Key wanted) const {
    for (const cc_profile_rec* const profile : std::span{profiles}.first(profile_count)) {
      if (profile->*field == wanted) return profile;
    }
    return nullptr;
  }
};

enum class CallOption : uint16_t {
  report_alerting = 0x2,
  auto_call_proceeding = 0x4,
  auto_alert_data = 0x8,
  auto_alert_voice = 0x10,
  auto_connect_data = 0x20,
  auto_connect_voice = 0x40,
  overlap_to_user = 0x80,
  cut_to_expected_digits = 0x100,
  accept_without_number = 0x200,
  accept_without_channel = 0x400,
  always_name_channel = 0x800,
  no_set_up_acknowledge = 0x1000,
  channel_in_call_proceeding = 0x2000,
};

enum class OutgoingOption : uint16_t {
  overlap_sending = 0x2,
  progress_is_answer = 0x4,
  confirm_en_bloc_digits = 0x8,
  check_channel_first = 0x20,
  proceeding_ends_overlap = 0x40,  // the user hears of that instead of getting ACU_DIGIT_CO
};

enum class ProgressOption : uint16_t { ignore_interworking = 0x2 };

namespace access_type {
constexpr uint8_t basic = 1, primary = 2, without_d_channel = 32;
}

struct Diversion {
  bool active = false;
  Address target;
};

struct cc_na_rec {
  static constexpr size_t most_channels = 32;

  uint8_t id = 0;
  uint8_t physical_access = 0;
  uint8_t type = 0;
  AccessMode mode{};
  uint8_t network_index = 0;
  const Variant* variant = nullptr;  // null after a refused configuration
  uint16_t country = 0;
  uint16_t call_options = 0;
  uint16_t outgoing_options = 0;
  uint16_t progress_options = 0;
  uint8_t expected_digits = 0;
  Address local_address;
  Diversion diversion;
  cc_addr_entry entry;
  std::span<const cc_addr_entry> further_entries;
  std::span<cc_call_rec> calls;
  uint8_t channel_count = 0;
  std::array<cc_b_chan_rec, most_channels> channels{};

  bool network_side() const { return mode == AccessMode::network; }
  bool has(CallOption option) const { return (call_options & os::raw(option)) != 0; }
  bool has(OutgoingOption option) const { return (outgoing_options & os::raw(option)) != 0; }
  bool has(ProgressOption option) const { return (progress_options & os::raw(option)) != 0; }

  // Null for 0 and for any other number that the access does not have.
  cc_b_chan_rec* channel(uint8_t number) {
    return number >= 1 && number <= channel_count ? &channels[number - 1] : nullptr;
  }
};

// Null when there is no memory for it. The id must be in range and unused.
cc_na_rec* create_access(uint8_t id, uint8_t type, uint8_t call_count);
void forget_accesses();

// The lookups give null when they find nothing.
cc_na_rec* cc_access_na(uint8_t nai);
cc_call_rec* cc_access_conn_id(const cc_na_rec& access, uint8_t conn_id);

// The last free record, under this connection id. It stays free until it is given a state.
cc_call_rec* take_free_call(const cc_na_rec& access, uint8_t conn_id);

// Takes the oldest access out of the table.
cc_na_rec* cc_del_tree();

}  // namespace brm::call_control
