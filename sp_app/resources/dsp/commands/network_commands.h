// Commands for the DSP's network side: a channel's packet headers, the interface and its MDIO bus. The
// line processor's own channels carry no packets. Each gives false when it could not be sent.
#pragma once

#include "os/bytes.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

using MacAddress = std::array<uint8_t, 6>;
using IpAddress = std::array<uint8_t, 4>;

bool mm_set_ether_header_channel(DspChannel channel, const MacAddress& destination, const MacAddress& source);

// The UDP ports are left 0.
bool mm_set_ip_header(DspChannel channel, const IpAddress& remote, const IpAddress& own, bool flag);

bool mm_nif_select(uint16_t interface, uint32_t value);
bool mm_nif_default_dest(uint16_t interface, uint32_t destination);
bool mm_pkt_default_dest(uint16_t interface, uint16_t packet_type, uint32_t destination);
bool mm_nif_traffic_mgmt(bool on, const std::array<uint8_t, 16>& settings);

struct PacketRule {
  std::array<uint16_t, 2> head;
  std::array<uint32_t, 3> values;
  std::array<uint16_t, 4> tail;
};

// A command holds ten rules.
bool mm_pkt_rule_config(uint8_t action, std::span<const PacketRule> rules);

struct ClassificationRule {
  std::array<uint8_t, 4> head;
  std::array<uint32_t, 4> values;
  std::array<uint8_t, 8> tail;
};

bool mm_nif_set_classification_mode(uint16_t mode);
bool mm_nif_set_classification_rule(uint8_t rule_index, const ClassificationRule& rule);

bool mm_mdio_bus_write(bool suppress, uint16_t device, uint16_t address, uint16_t data);
bool mm_mdio_start_autodetect();

// A query lends its result to the dispatcher only while it sends. A later reply is dropped.
inline uint16_t* pclsf_mode = nullptr;
inline ClassificationRule* pclsf_rule = nullptr;
inline uint16_t* pmdio_rd = nullptr;

bool mm_nif_query_classification_mode(uint16_t& result);
bool mm_nif_query_classification_rule(uint8_t rule_index, ClassificationRule& result);
bool mm_mdio_bus_read(bool suppress, uint16_t device, uint16_t address, uint16_t& result);

}  // namespace sp
