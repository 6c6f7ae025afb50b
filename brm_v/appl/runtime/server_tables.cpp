#include "brm_v/appl/runtime/server_tables.h"

#include "brm_v/appl/cc/adapter/appli.h"
#include "brm_v/appl/cc/call/call_control.h"
#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/sm/sm.h"
#include "brm_v/appl/runtime/older_board.h"
#include "isdn_kit/entities.h"

namespace brm {
namespace {

constexpr std::array<server_table_entry, 14> entities{{
    {Entity::sm, sm, sm_var_init},
    {.id = Entity::cc, .function = cc, .init = cc_var_init, .congestion_off = true},
    {Entity::acu, cc},
    {Entity::ns, ns, ns_var_init},
    {Entity::mns, mns, mns_var_init},
    {Entity::appli, appli, appli_var_init},
    {Entity::dl, dl, dl_var_init},
    {Entity::dl_b, dl},
    {Entity::dl_d, dl},
    {.id = Entity::mdl, .function = mdl, .init = mdl_var_init, .congestion_on = true, .congestion_off = true},
    {Entity::ph, ph_d_sx},
    {Entity::ph_d, ph_d_sx},
    {Entity::mph, mph_d_sx, mph_d_sx_var_init},
    {Entity::mph_d, mph_d_sx},
}};

constexpr size_t first_of_layer_3 = 1;
constexpr size_t first_of_layer_2 = 6;

constexpr auto older_board_entities = [] {
  auto table = entities;
  for (server_table_entry& entry : table) {
    if (entry.id == Entity::ph) entry.init = ph_d_sx_var_init;
  }
  return table;
}();

}  // namespace

constexpr ServerTable t_server_all = entities;
constexpr ServerTable t_server_sm = t_server_all.first(first_of_layer_3);
constexpr ServerTable t_server_ns_cc = t_server_all.first(first_of_layer_2).subspan(first_of_layer_3);
constexpr ServerTable t_server_ph_dl_2 = ServerTable(older_board_entities).subspan(first_of_layer_2);
constexpr ServerTable t_server_ph_dl_qp5300 = t_server_all.subspan(first_of_layer_2);

}  // namespace brm
