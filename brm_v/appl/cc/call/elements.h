// The contents of information elements, on their way between a network primitive and a user primitive.
// Spans point into the message in hand.
#pragma once

#include <optional>

#include "brm_v/appl/cc/call/records.h"

namespace brm::call_control {

enum class Cause : uint8_t {
  normal_clearing = 16,
  user_busy = 17,
  no_channel_available = 34,
  channel_unavailable = 44,
  incompatible_destination = 88,
  wrong_state = 98,

  // No Q.931 causes: only the user hears of these.
  link_busy = 145,
  link_congested = 162,
  restarted = 177,
  no_call = 240,
  no_service = 241,
  id_in_use = 242,
  facility_refused = 243,
  none = 255,
};

constexpr uint8_t class_of(Cause cause) { return os::high_nibble(os::raw(cause)) & 7; }
constexpr uint8_t value_of(Cause cause) { return os::low_nibble(os::raw(cause)); }

// The user may give a cause with the extension bit that it has on the line.
constexpr Cause cause_from_user(uint8_t byte) { return Cause(byte & 0x7F); }

// What a facility or test request asks for, and what became of it.
enum class Action : uint8_t {
  activate = 'A',
  cancel = 'C',
  enquire = 'E',
  done = 'a',
  refused = 'r',
  transparent = 't',
};

struct Progress {
  static constexpr uint8_t not_end_to_end_isdn = 1;

  uint8_t location;
  uint8_t description;
};

struct Charging {
  uint32_t amount;
  uint8_t type;
  uint8_t multiplier;
  uint8_t period;
};

// The bytes that an amount needs.
constexpr size_t cc_convert_charging_value(uint32_t amount) {
  return amount < 1 << 8 ? 1 : amount < 1 << 16 ? 2 : amount < 1 << 24 ? 3 : 4;
}

struct UserToUser {
  uint8_t protocol;
  os::ConstBytes bytes;
};

// A chain of component records.
struct Components {
  uint16_t count = 0;
  os::ConstBytes block;
};

struct LowLayer {
  std::array<uint8_t, ie::low_layer::last_field + 1> fields;  // as in the element
};

struct Extensions {
  std::optional<LowLayer> low_layer;
  std::optional<Components> facility;
};

struct Feature {
  uint8_t identifier;
  uint8_t extension;
};

// The channels that the message in hand is about.
struct ChannelChoice : ChannelList {
  uint8_t selection = ie::channel::any;  // as the network coded it
  bool tell_network = false;             // the next primitive names the first of them
};

// All that a primitive for the network can say. Each code takes from it what it can carry.
struct NsFields {
  Cause cause{};
  Party called;
  Party calling;
  Party connected;
  bool sending_complete = false;
  std::optional<Progress> progress;
  std::optional<os::ConstBytes> display;
  std::optional<os::ConstBytes> keypad;
  std::optional<UserToUser> uui;
  std::optional<Charging> charging;
  std::optional<Feature> feature;
  os::ConstBytes date_time;  // year to minute
  os::ConstBytes call_identity;
  Extensions extensions;
  FacilityCode facility_code = FacilityCode::none;
  uint8_t notification = 0;
  uint8_t restart_class = 0;
};

// What the bearer of an incoming call amounts to.
struct OfferedService {
  uint8_t id = service::unknown;
  Layer1Info layer_1;
  bool interworking = false;
};

}  // namespace brm::call_control
