#include "brm_v/appl/cc/call/variant.h"

#include <algorithm>

#include "brm_v/appl/cc/call/etsi.h"

namespace brm::call_control {
namespace {

// clang-format off
enum Operator : uint8_t {
  no_operator, cc_vn2, cc_vn3, cc_vn6, cc_tr6, cc_bt2, cc_at5, cc_at9, cc_dms, cc_ntt, cc_kdd, cc_ets, cc_bv1,
  cc_ni1, cc_swd, cc_au1, cc_qsi, cc_hkt, cc_bip = 19, cc_ni2, cc_a17, cc_a11, cc_e10, cc_at4, cc_kor,
  operator_count
};
// clang-format on
static_assert(cc_ets == etsi_operator);

struct CountryRow {
  uint16_t country;
  std::array<Operator, 8> operators;  // the default first
};

constexpr CountryRow t_cc_country_net[] = {
    {61, {cc_au1, cc_ets}},         {32, {cc_bv1, cc_ets, cc_vn6}},
    {33, {cc_vn3, cc_vn2, cc_vn6}}, {49, {cc_tr6, cc_ets}},
    {81, {cc_ntt, cc_kdd}},         {46, {cc_swd, cc_ets}},
    {44, {cc_ets, cc_bt2}},         {1, {cc_dms, cc_ni1, cc_ni2, cc_at5, cc_at9, cc_e10, cc_bip, cc_at4}},
    {852, {cc_hkt, cc_ets}},        {1000, {cc_ets, cc_qsi, cc_vn6}},
    {27, {cc_ets, cc_qsi}},         {82, {cc_kor, cc_ets}},
    {56, {cc_ets, cc_vn6}},         {9999, {cc_a17, cc_a11}},
};

constexpr auto T_CC_NET_PRESENCE = [] {
  std::array<const Variant*, operator_count> variants{};
  variants[cc_ets] = &ets_variant;
  return variants;
}();

struct NetConfig {
  uint8_t index = 0;  // kept while unused, until another operator needs it
  uint8_t users = 0;
};

constexpr uint8_t no_index = 0;

std::array<NetConfig, operator_count> t_cc_net_config;
std::array<const Variant*, 2> t_cc_net_spf_fct{};
Operator current_operator = no_operator;

Operator cc_get_network(uint16_t country, uint8_t wanted) {
  for (const CountryRow& row : t_cc_country_net) {
    if (row.country != country) continue;
    const auto* const found = std::find(row.operators.begin(), row.operators.end(), wanted);
    return found != row.operators.end() ? *found : row.operators.front();
  }
  return cc_ets;
}

uint8_t cc_get_net_idx() {
  for (NetConfig& config : t_cc_net_config) {
    if (config.index != no_index && config.users == 0) return std::exchange(config.index, no_index);
  }
  for (size_t index = 1; index < t_cc_net_spf_fct.size(); ++index) {
    if (t_cc_net_spf_fct[index] == nullptr) return index;
  }
  return no_index;
}

void cc_build_fct(Operator chosen) {
  t_cc_net_spf_fct[t_cc_net_config[chosen].index] = T_CC_NET_PRESENCE[chosen];
}

void cc_build_p_table(cc_na_rec& access) { access.variant = t_cc_net_spf_fct[access.network_index]; }

}  // namespace

const cc_service_rec* cc_access_service(const Variant& variant, uint8_t id) {
  for (const cc_service_rec& row : variant.services) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

ConfigResult cc_check_network(cc_na_rec& access, uint16_t country, uint8_t network_operator) {
  access.country = country;
  access.network_index = no_index;
  access.variant = nullptr;

  const Operator chosen = cc_get_network(country, network_operator);
  if (T_CC_NET_PRESENCE[chosen] == nullptr) return ConfigResult::variant_absent;
  NetConfig& config = t_cc_net_config[chosen];
  if (config.index == no_index) config.index = cc_get_net_idx();
  if (config.index == no_index) return ConfigResult::no_network_index;
  ++config.users;
  access.network_index = config.index;

  if (current_operator != no_operator && current_operator != chosen) return ConfigResult::second_operator;
  current_operator = chosen;
  cc_build_fct(chosen);
  cc_build_p_table(access);
  return ConfigResult::accepted;
}

void cc_dec_net_idx(uint8_t index) {
  for (NetConfig& config : t_cc_net_config) {
    if (config.index != index || config.users == 0) continue;
    if (--config.users == 0) current_operator = no_operator;
  }
}

void cc_reset_op_idx() {
  t_cc_net_config = {};
  t_cc_net_spf_fct = {};
  current_operator = no_operator;
}

}  // namespace brm::call_control
