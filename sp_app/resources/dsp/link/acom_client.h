// The client of the DSP API server: a FIFO each way, a thread that reads the server's, and a FIFO and a
// thread for every channel.
#pragma once

#include "sp_app/resources/dsp/link/acom_tables.h"

namespace sp {

// Takes 100 ms for each channel, after up to nine seconds for the server's answer; a server that stays
// silent is no failure. A failed start leaves nothing behind.
bool start_acom_client(AcomApp id, AcomCallbacks callbacks);

// Harmless for a client that does not run.
void stop_acom_client(AcomApp id);

// Gives the result of the FIFO write, which is negative also when no client runs.
int write_server(const dsp_msg& message);

}  // namespace sp
