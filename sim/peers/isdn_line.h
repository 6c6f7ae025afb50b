// The S/T lines behind the ISDN device: activation, the D channel, and what is plugged into each access.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sim::isdn_line {

// A LAPD frame without its check bytes.
using Frame = std::vector<uint8_t>;

void install();

// Equipment at the far end gets every frame that the access sends and the line does not lose.
void plug(unsigned access, std::function<void(const Frame&)> far_end);

// Activates the line first, if need be.
void send_to(unsigned access, const Frame& frame);

}  // namespace sim::isdn_line
