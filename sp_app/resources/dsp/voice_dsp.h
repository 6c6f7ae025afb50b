// What the rest of sp_app calls of the voice DSP and of caller ID.
#pragma once

#include "sp_app/core/mp_command.h"
#include "sp_app/core/settings.h"

namespace sp {

// Starts the client of the DSP API server: 0, or -1 when it cannot run. API_CLOSE stops it.
int start_dsp_client();
void API_CLOSE();

// Start-up and configuration
void ini_newCid();
void ini_msp_api(CodecLaw law);

// Main loop
void CID2_SRV();
void mspCIDTest();

// Periodic jobs
void cidSendSrv();
void CID_100MSEC();

// Echo canceller and call-progress tone sets
CommandHandler mid_8_subid_B, mid_8_subid_C;

}  // namespace sp
