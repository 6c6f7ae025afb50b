/*
 * Reads the network parameters of both accesses of a module from one frame, checks them, and
 * writes them into the configuration records in RAM. Both blocks are parsed and compared before
 * anything is written, which is what lets a refusal leave the records, the chip modes and ptp_mode
 * alone. An accepted frame is then applied once per access, the first before the second.
 */
#include "brm_v/appl/cc/adapter/network_check.h"

#include <algorithm>

#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/trace.h"
#include "platform/rtos.h"

namespace brm {
namespace {

constexpr size_t board_option_at = 40;
constexpr uint16_t national_variant_country = 82;

struct AccessParameters {
  Network network;
  bool point_to_point;
  bool layer1_flag;
  AccessMode mode;
};

// `access` counts within the module, 0 or 1, and is not a NAI. For 1 the block begins at 20 + 10 =
// 30: country in bytes 30 and 31, operator in 32, mode in 35. The two flags are set by exactly 1,
// the mode by anything but 0.
AccessParameters read_parameters(FieldReader frame, uint8_t access) {
  const FieldReader given = frame.from(20 + 10 * access);
  return {.network = {given.le16(0), given[2]},
          .point_to_point = given[3] == 1,
          .layer1_flag = given[4] == 1,
          .mode = given[5] != 0 ? AccessMode::network : AccessMode::user};
}

template <class Layout>
void write_network(os::Bytes record, Network network) {
  os::put_le16(record, Layout::country, network.country);
  record[Layout::network_operator] = network.network_operator;
}

void apply(uint8_t nai, const AccessParameters& access) {
  // The adapter record is shared by the accesses of a module, so the second one's part begins
  // second_access bytes in. The other records are one per access and go by the NAI.
  const os::Bytes adapter = os::Bytes(ram_appli_config_data[module_of(nai)])
                                .subspan(nai % accesses_per_module * appli_config_rec::second_access);
  const os::Bytes call_control = ram_cc_config_data[nai];
  const os::Bytes signalling = ram_ns_config_data[nai];
  const os::Bytes data_link = ram_dl_config_data[nai];
  const os::Bytes physical = ram_ph_d_config_data[nai];

  ioctl_set_isac_mode(nai, access.mode);
  write_network<appli_config_rec>(adapter, access.network);
  write_network<cc_config_rec>(call_control, access.network);
  write_network<ns_config_rec>(signalling, access.network);
  signalling[ns_config_rec::national_variant] = access.network.country == national_variant_country;
  call_control[cc_config_rec::mode] = signalling[ns_config_rec::mode] = os::raw(access.mode);
  data_link[dl_config_rec::mode] = physical[ph_config_rec::mode] = os::raw(access.mode);
  physical[ph_config_rec::layer1_flag] = access.layer1_flag;

  ptp_mode[nai] = access.point_to_point;
  // Multipoint leaves the TEI and the link count as the records have them.
  if (access.point_to_point) {
    data_link[dl_config_rec::tei] = 0;
    signalling[ns_config_rec::link_count] = 1;
  }
  print_tag();
  rtl_printf(access.point_to_point ? "NAI(%d): POINT_TO_POINT\n" : "NAI(%d): POINT_TO_MULTI-POINT\n", nai);
}

}  // namespace

Result chk_operator_network(FieldReader frame, uint8_t module) {
  const AccessParameters first = read_parameters(frame, 0);
  const AccessParameters second = read_parameters(frame, 1);
  const Network network = first.network;
  const bool known = std::any_of(
      enabled_networks.begin(), enabled_networks.end(),
      [&](const NetworkRow& row) { return row.network.network_operator == network.network_operator; });
  // The table is searched by operator alone, so the country only has to be the same for both
  // accesses.
  if (second.network != network || !known) return Result::failed;

  print_tag();
  rtl_printf("country %04x, operator %02x", network.country, network.network_operator);
  apply(first_access_of(module), first);
  apply(first_access_of(module) + 1, second);

  // The first module's records take the option, whichever module the request is for.
  for (const uint8_t nai : {0, 1})
    ram_ph_d_config_data[nai][ph_config_rec::board_option] = frame[board_option_at] != 0;
  return Result::ok;
}

}  // namespace brm
