// Caller ID to the stations. The DSP sends it for those whose line chip cannot.
#pragma once

#include "sp_app/resources/caller_id/cid_channel.h"

namespace sp {

void free_transmit_slots();

// A slot that is still allocated is taken over.
void TX_ALLOCATE_CID2(SystemPort port, CidChannel channel);

// Only a caller-ID option board needs this. Any other slot stays allocated until its message has gone.
void TX_DEALLOCATE_CID2(CidChannel channel);

// The send pump of all three paths, every 50 ms.
void cidSendSrv();

// Frees the slot and cuts its transmission short.
void cidSendStop(CidChannel channel);

}  // namespace sp
