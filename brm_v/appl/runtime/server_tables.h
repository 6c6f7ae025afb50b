// Which entities a server runs. This board has one server for all of them.
#pragma once

#include <span>

#include "brm_v/appl/init/server.h"

namespace brm {

using ServerTable = std::span<const server_table_entry>;

extern const ServerTable t_server_all;

// For a split into three servers, with either of the last two.
extern const ServerTable t_server_sm;
extern const ServerTable t_server_ns_cc;
extern const ServerTable t_server_ph_dl_2;
extern const ServerTable t_server_ph_dl_qp5300;

}  // namespace brm
