// The DSP API server: the far end of the client's two link FIFOs.
#pragma once

namespace sim::dsp_server {

void install();

}  // namespace sim::dsp_server
