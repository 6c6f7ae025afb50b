// The digital terminals as a script works them: phones, consoles, data modules and voice-mail units.
#pragma once

namespace sim::phone {

void install();

}  // namespace sim::phone
