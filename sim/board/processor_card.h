// Cards with a processor of their own, as far as their mailboxes show them.
#pragma once

namespace sim {

void install_processor_cards();

}  // namespace sim
