// The packet-voice DSP behind the API server: what its channels do with their commands, and what they
// detect on the time switch.
#pragma once

#include <functional>

#include "sim/kernel/files.h"

namespace sim::voice_dsp {

constexpr size_t message_size = 260;

// `send` takes each message from the DSP to the server.
void install(std::function<void(Record message)> send);

void take_command(std::span<const uint8_t, message_size> command);

}  // namespace sim::voice_dsp
