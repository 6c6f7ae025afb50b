// The scripted main processor, as far as brimod knows it: kp messages in both directions, and the restart
// handshake, which it answers by itself.
#pragma once

namespace sim::kp {

void install();

// Whether it answers the handshake when the script has not said so. A real MP program answers for itself.
void answer_by_default(bool answer);

}  // namespace sim::kp
