// The configuration records that system management sends to the entities: one for each access, and for
// the adapter one for each module. 16-bit fields are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "brm_v/appl/init/entity.h"

namespace brm {

enum class AccessMode : uint8_t { user = 4, network = 8 };

constexpr uint16_t default_country = 1000;
constexpr uint8_t etsi_operator = 11;

// How the records of an access begin.
struct AccessConfig {
  static constexpr size_t block_count = 4;
  static constexpr size_t access = 8;
};

struct appli_config_rec {
  static constexpr size_t size = 16;
  static constexpr size_t country = 8;
  static constexpr size_t network_operator = 10;
  static constexpr size_t module = 11;
  static constexpr size_t second_access = 4;  // added to the three above
};

struct ph_config_rec : AccessConfig {
  static constexpr size_t size = 56;
  static constexpr size_t board_option = 9;
  static constexpr size_t chip = 10;
  static constexpr size_t bus_address = 12;  // 32 bits
  static constexpr size_t mode = 21;
  static constexpr size_t layer1_flag = 46;
  static constexpr size_t chip_options = 47;
};

struct dl_config_rec : AccessConfig {
  static constexpr size_t size = 104;
  static constexpr size_t mode = 10;
  static constexpr size_t tei = 14;  // 0 on a point-to-point access, else 127: assigned by the network
};

struct ns_config_rec : AccessConfig {
  static constexpr size_t size = 148;
  static constexpr size_t access_kind = 9;
  static constexpr size_t mode = 10;
  static constexpr size_t outgoing_calls = 12;
  static constexpr size_t incoming_calls = 13;
  static constexpr size_t two_way_calls = 14;
  static constexpr size_t link_count = 15;  // 1 on a point-to-point access
  static constexpr size_t several_end_points = 17;
  static constexpr size_t country = 126;
  static constexpr size_t network_operator = 128;
  static constexpr size_t end_point = 129;
  static constexpr size_t physical_access = 130;
  static constexpr size_t national_variant = 131;
};

struct cc_config_rec : AccessConfig {
  static constexpr size_t size = 224;
  static constexpr size_t block_size = 212;
  static constexpr size_t user_entity = 9;
  static constexpr size_t user_sapi = 10;
  static constexpr size_t call_records = 11;
  static constexpr size_t call_options = 12;
  static constexpr size_t entry_number = 14;
  static constexpr size_t entry_subaddress = 47;
  static constexpr size_t local_number = 68;
  static constexpr size_t local_subaddress = 101;
  static constexpr size_t progress_options = 176;
  static constexpr size_t profile_ids = 178;
  static constexpr size_t country = 202;
  static constexpr size_t network_operator = 204;
  static constexpr size_t access_type = 205;
  static constexpr size_t mode = 206;
  static constexpr size_t forwarding_entity = 207;
  static constexpr size_t entry_marker = 208;
  static constexpr size_t has_physical_access = 209;
  static constexpr size_t physical_access = 210;
  static constexpr size_t channel_filter = 211;
  static constexpr size_t entry_data = 212;
  static constexpr size_t outgoing_options = 214;
  static constexpr size_t expected_digits = 216;
  static constexpr size_t fallback_country = 220;
  static constexpr size_t fallback_operator = 222;
};

template <class Layout, size_t Count = access_count>
using ConfigRecords = std::array<std::array<uint8_t, Layout::size>, Count>;

// The working copies, into which the adapter writes the MP's network parameters.
extern ConfigRecords<appli_config_rec, module_count> ram_appli_config_data;
extern ConfigRecords<ph_config_rec> ram_ph_d_config_data;
extern ConfigRecords<dl_config_rec> ram_dl_config_data;
extern ConfigRecords<ns_config_rec> ram_ns_config_data;
extern ConfigRecords<cc_config_rec> ram_cc_config_data;

// Which accesses the MP has made point-to-point.
extern std::array<bool, access_count> ptp_mode;

// Puts the built-in values back into every working copy.
void copy_config_ram();

}  // namespace brm
