#include "brm_v/appl/init/config_records.h"

#include "os/bytes.h"

namespace brm {

ConfigRecords<appli_config_rec, module_count> ram_appli_config_data;
ConfigRecords<ph_config_rec> ram_ph_d_config_data;
ConfigRecords<dl_config_rec> ram_dl_config_data;
ConfigRecords<ns_config_rec> ram_ns_config_data;
ConfigRecords<cc_config_rec> ram_cc_config_data;

std::array<bool, access_count> ptp_mode;

namespace {

// The formats of these three belong to the protocol layers. The images are those of access 0.

// clang-format off
constexpr uint8_t ph_image[] = {
    0x00, 0x00, 0x00, 0x00, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x11,
    0x40, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x1A,
    0xB6, 0x03};

constexpr uint8_t dl_image[] = {
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x02, 0x02, 0x00, 0x7F, 0x7F,
    0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x64, 0x80, 0x01,
    0xE8, 0x03, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x09, 0x04, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x3F, 0x64, 0x80, 0x01, 0xE8, 0x03, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00,
    0xD0, 0x07, 0x00, 0x00, 0x03, 0x01, 0x04, 0x01};

constexpr uint8_t ns_image[] = {
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x02, 0x00, 0x00, 0x05, 0x02,
    0xFF};
// clang-format on

constexpr void describe_adapter(os::Bytes record, uint8_t module) {
  using Rec = appli_config_rec;
  for (const os::Bytes access : {record, record.subspan(Rec::second_access)}) {
    os::put_le16(access, Rec::country, default_country);
    access[Rec::network_operator] = etsi_operator;
    access[Rec::module] = module;
  }
}

constexpr void describe_physical_layer(os::Bytes record, uint8_t nai) {
  using Rec = ph_config_rec;
  constexpr uint32_t slot_address[] = {0x1180'0000, 0x1181'0000};
  constexpr uint32_t chip_offset[accesses_per_slot] = {0x0000, 0x0080, 0x0100, 0x0180, 0x1100, 0x1180};
  os::put_bytes(record, 0, ph_image);
  record[Rec::access] = record[Rec::chip] = nai;
  os::put_le32(record, Rec::bus_address,
               slot_address[nai / accesses_per_slot] + chip_offset[nai % accesses_per_slot]);
  if (nai == 1) record[Rec::mode] = os::raw(AccessMode::user);
  if (nai != 0) record[Rec::chip_options] = 0x1C;
}

constexpr void describe_data_link(os::Bytes record, uint8_t nai) {
  os::put_bytes(record, 0, dl_image);
  record[dl_config_rec::access] = nai;
}

constexpr void describe_signalling(os::Bytes record, uint8_t nai) {
  using Rec = ns_config_rec;
  os::put_bytes(record, 0, ns_image);
  record[Rec::access] = record[Rec::physical_access] = nai;
  os::put_le16(record, Rec::country, default_country);
  record[Rec::network_operator] = etsi_operator;
  record[Rec::end_point] = 1;
  record[Rec::national_variant + 1] = 3;
}

constexpr void describe_call_control(os::Bytes record, uint8_t nai) {
  using Rec = cc_config_rec;
  constexpr uint8_t profile_ids[] = "VDF34lsoxKTM7XPW12OU";
  record[Rec::block_count] = 1;
  record[Rec::access] = record[Rec::physical_access] = nai;
  record[Rec::user_entity] = os::raw(Entity::appli);
  record[Rec::user_sapi] = 'a';
  record[Rec::call_records] = 5;
  os::put_le16(record, Rec::call_options, 0x0082);
  os::put_le16(record, Rec::progress_options, 1);
  os::put_bytes(record, Rec::profile_ids, profile_ids);
  record[Rec::access_type] = 1;
  record[Rec::mode] = os::raw(AccessMode::user);
  os::put_le16(record, Rec::outgoing_options, 3);
}

template <class Layout, size_t Count = access_count>
constexpr ConfigRecords<Layout, Count> built_in(void (*describe)(os::Bytes, uint8_t)) {
  ConfigRecords<Layout, Count> records{};
  for (size_t index = 0; index < Count; ++index) describe(records[index], index);
  return records;
}

constexpr auto appli_config_data = built_in<appli_config_rec, module_count>(describe_adapter);
constexpr auto ph_d_isac_sx_config_data = built_in<ph_config_rec>(describe_physical_layer);
constexpr auto dl_config_data = built_in<dl_config_rec>(describe_data_link);
constexpr auto ns_config_data = built_in<ns_config_rec>(describe_signalling);
constexpr auto cc_config_data = built_in<cc_config_rec>(describe_call_control);

}  // namespace

void copy_config_ram() {
  ram_appli_config_data = appli_config_data;
  ram_ph_d_config_data = ph_d_isac_sx_config_data;
  ram_dl_config_data = dl_config_data;
  ram_ns_config_data = ns_config_data;
  ram_cc_config_data = cc_config_data;
}

}  // namespace brm
