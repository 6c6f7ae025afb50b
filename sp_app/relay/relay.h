// What the rest of sp_app calls of the relays to cards with a processor of their own.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

// Start-up and card restart
void ini_VOIPTB();
void ini_card_ipc(Slot slot);
void init_BRI(Slot slot);
void init_T1PRI(Slot slot);
void init_KQXI16(const uint8_t* memory, Slot slot);

// Main loop
void t1_srv();
void BRI_SRV();
void mgi_srv();
void qrx_srv();

// Records passed on to a card
CommandHandler mid_23_subid_0, mid_44_subid_0, mid_49_subid_0, mid_4A_subid_0, mid_4B_subid_0, mid_4C_subid_0,
    mid_3B_subid_0;

// Line commands of T1/E1 spans in channel-associated signalling
CommandHandler mid_1D_subid_0, mid_1D_subid_1, mid_1D_subid_2, mid_1D_subid_3, mid_20_subid_1, mid_20_subid_2,
    mid_20_subid_4, mid_26_subid_0, mid_2B_subid_0, mid_2D_subid_0;

}  // namespace sp
