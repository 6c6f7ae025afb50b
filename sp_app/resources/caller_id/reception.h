// Caller ID from the trunks. A channel yields one message for each time that it is allocated.
#pragma once

#include "sp_app/resources/caller_id/cid_channel.h"
#include "sp_app/resources/caller_id/parser.h"

namespace sp {

void free_receive_channels();

void get_cidRxBuf(SystemPort port, CidChannel channel);

// A channel that is still allocated keeps its earlier port.
void RX_ALLOCATE_CID2(SystemPort port, CidChannel channel);
void RX_DEALLOCATE_CID2(CidChannel channel);

// From the channel's thread: leaves a message for the main loop, or marks the one there as unusable.
void store_received_message(CidChannel channel, const cid_rx_msg_rec& message);
void spoil_received_message(CidChannel channel);

// Main loop
void CID2_SRV();

void CID_100MSEC();

}  // namespace sp
