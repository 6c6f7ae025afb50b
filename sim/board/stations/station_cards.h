// The station cards without a line chip of their own kind: SLC, SLAC and the SLM module.
#pragma once

namespace sim {

void install_slc_cards();
void install_slac_cards();
void install_slm_module();

}  // namespace sim
