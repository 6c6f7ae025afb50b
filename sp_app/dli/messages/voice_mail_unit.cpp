// A voice-mail unit on a digital line has a command set of its own. The commands differ only in how many
// parameters they take.
#include "sp_app/dli/command_queues.h"
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {
namespace {

constexpr uint8_t top_bit = 0x80;
constexpr uint8_t continuation_step = 0x30;  // added to the command for each further entry

struct Shape {
  uint8_t bytes;
  bool then_nibbles = false;  // of one more byte
};

std::optional<Shape> shape_of(uint8_t code) {
  if (is_one_of(code, 5, 6, 7, 9, 11, 14, 15, 18, 20, 23, 27, 28, 30, 33, 35, 38, 39)) return Shape{0};
  if (is_one_of(code, 3, 4, 8, 10, 13, 16, 19, 21, 24, 29, 34, 36, 37)) return Shape{1};
  if (is_one_of(code, 22, 26, 31, 32)) return Shape{5};
  if (is_one_of(code, 40, 41, 43)) return Shape{6};
  if (is_one_of(code, 1, 42)) return Shape{10};
  switch (code) {
    case 2: return Shape{4, true};
    case 12: return Shape{12};
    case 17: return Shape{18};
    case 25: return Shape{0, true};
    default: return std::nullopt;
  }
}

void Msg_DLI_transfer(HwPort station, uint8_t code, os::ConstBytes data) {
  const auto shape = shape_of(code);
  if (!shape) return;

  std::array<uint8_t, 3 * dgp_cmd_entry::most_parameters> storage{};
  size_t count = os::put_bytes(storage, 0, data.first(shape->bytes));
  if (shape->then_nibbles) {
    storage[count++] = os::high_nibble(data[shape->bytes]);
    storage[count++] = os::low_nibble(data[shape->bytes]);
  }
  for (uint8_t& parameter : storage) parameter += top_bit;

  os::ConstBytes rest(storage.data(), count);
  uint8_t command = top_bit + code;
  do {
    EtcTb[station].append({command, rest});
    command += continuation_step;
    rest = os::slice(rest, dgp_cmd_entry::most_parameters);
  } while (!rest.empty());
}

struct ShortCommand {
  uint8_t code;
  uint8_t parameters;
  uint8_t first_mask = 0xFF;
  uint8_t second_mask = 0xFF;
};

constexpr ShortCommand short_commands[] = {
    {1, 6, 0x3F, 0x0F},
    {2, 5},
    {3, 1, 0x01},
    {4, 4},
    {5, 0},
    {6, 0},
    {7, 0},
    {8, 1, 0x01},
    {10, 1},
    {11, 0},
    {12, 5},
    {13, 1},
    {14, 5},
    {15, 5, 0x01},
    {16, 1},
    {17, 0},
    {18, 0},
    {19, 0},
    {20, 0},
};

// 1E/0 has the codes below this, and 1F/0 counts from it.
constexpr unsigned second_code_range = 16;

void queue_short_command(const mid_msg_rec& msg, unsigned code) {
  const auto station = digital_station(msg.port(), DigitalPort::voice_mail);
  if (!station) return;
  for (const ShortCommand& command : short_commands) {
    if (command.code != code) continue;
    dgp_cmd_entry entry(command.code, msg.data_from(1, command.parameters));
    entry.bytes[1] &= command.first_mask;
    entry.bytes[2] &= command.second_mask;
    EtcTb[*station].append(entry);
  }
}

}  // namespace

void mid_2E_subid_0(const mid_msg_rec& msg) {
  const auto station = digital_station(msg.port(), DigitalPort::voice_mail);
  if (station) Msg_DLI_transfer(*station, msg.data(1), msg.data_from(4));
}

void mid_1E_subid_0(const mid_msg_rec& msg) {
  if (msg.data(0) < second_code_range) queue_short_command(msg, msg.data(0));
}

void mid_1F_subid_0(const mid_msg_rec& msg) { queue_short_command(msg, second_code_range + msg.data(0)); }

}  // namespace sp
