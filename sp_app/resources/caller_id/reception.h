// Caller ID from the trunks. A channel yields one message for each time that it is allocated.
#pragma once

#include "sp_app/resources/caller_id/cid_channel.h"

namespace sp {

void get_cidRxBuf(SystemPort port, CidChannel channel);

// A channel that is still allocated keeps its earlier port.
void RX_ALLOCATE_CID2(SystemPort port, CidChannel channel);
void RX_DEALLOCATE_CID2(CidChannel channel);

}  // namespace sp
