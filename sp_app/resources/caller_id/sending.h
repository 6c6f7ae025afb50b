// Caller ID to the stations.
#pragma once

#include "sp_app/resources/caller_id/cid_channel.h"

namespace sp {

// A slot that is still allocated is taken over.
void TX_ALLOCATE_CID2(SystemPort port, CidChannel channel);
void TX_DEALLOCATE_CID2(CidChannel channel);

}  // namespace sp
