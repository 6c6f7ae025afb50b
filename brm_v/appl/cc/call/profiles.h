// A profile says how a kind of call uses its B channel; its service, how the network is asked for it.
#pragma once

#include <cstdint>

#include "brm_v/appl/init/ns_primitive.h"

namespace brm::call_control {

// The ids of profiles and services are letters. These are the services that call control tells apart.
namespace service {
constexpr uint8_t speech = 'V', audio = '3', fax_group_3 = 'F', fax_group_4 = '4';
constexpr uint8_t data = 'D', data_with_tones = '7', video = 'O', packet = 'X';
constexpr uint8_t data_56k = 'K', v110 = '1', v120 = '2';
constexpr uint8_t data_128k = 'S', data_384k = '0', data_1536k = 'H', data_1920k = 'I';
constexpr uint8_t packet_on_d_channel = 'P';
constexpr uint8_t unknown = 'U';  // also ends a list of ids
}  // namespace service

enum class ServiceClass : uint8_t {
  unspecified = 0,
  voice = 'V',
  data = 'D',
  no_b_channel = 'N',
  multi_channel = 'M',
};

struct cc_profile_rec {
  uint8_t id;
  uint8_t service;
  bool switches_channel;
  bool starts_channel;
  uint8_t start_parameters[2];
  uint8_t switching_code;
  ServiceClass service_class;
};

// What a call record goes by until it has a profile.
inline constexpr cc_profile_rec no_profile{.service_class = ServiceClass::no_b_channel};

struct LowLayerDefaults {
  uint8_t capability = ie::absent;  // absent: the service sends no low layer compatibility
  uint8_t mode = 0, rate = 0, structure = 0, return_rate = 0;
  uint8_t layer_1 = 0, negotiation = 0, layer_2 = 0, layer_3 = 0;
};

// Q.931 values of a circuit-mode bearer.
struct cc_service_rec {
  uint8_t id;
  uint8_t teleservice;
  uint8_t capability;
  uint8_t rate;
  uint8_t layer_1 = ie::absent;
  uint8_t negotiation = ie::absent;
  uint8_t layer_2 = ie::absent;
  uint8_t layer_3 = ie::absent;
  LowLayerDefaults low_layer;
};

// The rate adaption of a data call, in the order in which it travels to and from the user.
struct Layer1Info {
  static constexpr size_t size = 8;
  static constexpr uint8_t rate_56k = 15;

  uint8_t line_rate = 0;
  uint8_t user_rate = ie::absent;
  uint8_t asynchronous = ie::absent;
  uint8_t stop_bits = ie::absent;
  uint8_t data_bits = ie::absent;
  uint8_t parity = ie::absent;
  uint8_t protocol = ie::absent;
  uint8_t spare = ie::absent;
};

inline constexpr Layer1Info cc_default_56k_layer_1_info{
    .line_rate = Layer1Info::rate_56k, .user_rate = Layer1Info::rate_56k, .asynchronous = 0, .spare = 0};

// The first profile with this id, or null.
const cc_profile_rec* cc_access_profile(uint8_t id);

ServiceClass cc_service_to_class(uint8_t service_id);

// The V.110 intermediate rate that carries a user rate; 0 when there is none.
uint8_t intermediate_rate(uint8_t user_rate);

}  // namespace brm::call_control
