// The MP's commands in the steps of a soak script, as far as a step says them plainly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/script/values.h"

namespace soak {

using Milliseconds = unsigned;

// The MP's commands that the plan follows, by id, and the sub-ids that it tells apart.
constexpr int64_t status_request_id = 0x06;  // 06/0
constexpr int64_t system_settings_id = 0x08;
constexpr int64_t trunk_timing = 0;
constexpr int64_t station_timing = 1;
constexpr int64_t pcm_coding = 4;
constexpr int64_t settings_id = 0x09;  // the MP's settings of one port
constexpr int64_t trunk_parameters = 0;
constexpr int64_t station_attributes = 2;
constexpr int64_t trunk_attributes = 3;
constexpr int64_t configuration_id = 0x0A;  // 0A/1
constexpr int64_t card_command_id = 0x0B;
constexpr int64_t card_activation = 0;
constexpr int64_t card_reset = 2;
constexpr int64_t last_call_command_id = 0x03;  // 00/x to 03/x: a call's paths, receivers and tones
constexpr int64_t station_command_id = 0x0C;
constexpr int64_t station_open_loop = 0;
constexpr int64_t station_ring = 1;
constexpr int64_t station_lamp = 2;
constexpr int64_t station_caller_id = 3;
constexpr int64_t station_reversal = 4;
constexpr int64_t card_restart_id = 0x2D;           // 2D/0
constexpr int64_t line_processor_number_id = 0x3C;  // 3C/3
constexpr int64_t halt_id = 0x3F;                   // 3F/0
constexpr int64_t console_id = 0x43;
constexpr int64_t console_line = 2;  // a line typed at the maintenance console

// An open loop's time (0C/0) is counted in ticks of 100 ms, of which the first may be short.
constexpr Milliseconds open_loop_tick = 100;

// A data byte of a step, or -1 where there is none.
int64_t byte_value(const std::vector<sim::script::Word>& bytes, size_t at);

// What a step sends the MP's way. A field is -1 where the step does not say it plainly.
struct Sent {
  int64_t id = -1;
  int64_t sub = -1;
  int64_t port = -1;
  std::vector<sim::script::Word> data;  // a text ends them
  bool plain = false;                   // one command of its true length
  bool whole = true;                    // no text cut the data short

  int64_t byte(size_t at) const { return byte_value(data, at); }
  // A data byte as the line processor reads it from the record, which zeros fill up: -1 where in doubt.
  int64_t read(size_t at) const { return at < data.size() ? byte(at) : whole ? 0 : -1; }
};

std::optional<Sent> sent_by(const std::string& step);

// The line processor's own commands, whatever port they name: its status, its timing, its country, its
// number, a halt and the console.
bool is_for_the_line_processor(int64_t id);

// How many of the MP's PCM codings (08/4) the line processor takes from a step. Each holds the main loop
// while the DSP sets up its 16 voice channels, 400 ms apart, and for the commands that this takes (measured
// at 70 ms): the MP's commands wait in their FIFO meanwhile.
unsigned pcm_codings_taken(const std::string& step);
constexpr Milliseconds shortest_dsp_set_up = 16 * 400;
constexpr Milliseconds longest_dsp_set_up = shortest_dsp_set_up + 500;  // with room for those commands

// Whether a step sends the MP's configuration (0A/1), alone or in a whole record.
bool configures(const std::string& step);

// A trunk card keeps the trunks that the MP's trunk options gave it when it was fitted (docs/soak.md),
// so junk may configure anything but those two bytes: it leaves them at 0 where it would set 1.
std::string keeping_trunk_options(std::string step);

}  // namespace soak
