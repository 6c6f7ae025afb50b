// The link to a VoIP card. This board neither identifies nor maps such a card, so the service is not
// scheduled, and whatever would touch the card does nothing.
#pragma once

#include "os/ring.h"
#include "sp_app/relay/voip_frames.h"

namespace sp {

struct VoipLink {
  VoipReassembler voip_tx_table;
  os::Ring<VoipFrame, 128> VOIP_TABLE;
  VoipParser voip_buf;
};

// Null for a slot that held no gateway at start-up.
VoipLink* voip_link(Slot slot);

void voip_srv();
void init_voip(Slot slot);
void sp_voip_cfg_msg(Slot slot);
void vcx2_err_led(Slot slot, bool on);

}  // namespace sp
