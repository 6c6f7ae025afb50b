// A received caller ID as the MP's call task gets it.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/resources/caller_id/parser.h"

namespace sp {

void CID_number_msg(SystemPort port, const cid_parse_rec& caller);
void CID_name_msg(SystemPort port, const cid_parse_rec& caller);
void CID_date_time_msg(SystemPort port, const cid_parse_rec& caller);

}  // namespace sp
