// The analog trunk hardware: the cards with line registers, the QSLAC cards, and the trunk module.
#pragma once

namespace sim {

void install_register_trunks();
void install_codec_trunks();
void install_trunk_show();

}  // namespace sim
