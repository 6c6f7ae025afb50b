/*
 * Plays the DSP's side of the message exchange with the server. take_command checks a command's
 * header, has obey change a channel's settings or start a transmission, and sends a response.
 * Sounds from the time switch reach hear, and finished caller-ID transmissions reach
 * deliver_caller_id; both become indications from the channels that detect them. Everything
 * outgoing passes through send to the callback given to install, so install has to run first.
 */
#include "sim/peers/voice_dsp.h"

#include <array>
#include <numeric>

#include "sim/board/engine/time_switch.h"
#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/fields.h"
#include "sim/script/command.h"

namespace sim::voice_dsp {
namespace {

using script::Arguments;
using Bytes = std::span<const uint8_t>;

constexpr unsigned first_channel = 12;
constexpr unsigned channel_count = 28;
constexpr unsigned supervisor = 0xFFFF;

// The header is seven 16-bit words, but the length field leaves out the first three, so a message
// without parameters has length 8. Length 10 means two bytes of parameters, at offsets 14 and 15.
constexpr size_t parameters_at = 14;
constexpr size_t bare_length = 8;

enum Class : uint8_t { channel_class = 2, device_class = 6 };
enum Type : uint8_t { command_type = 0, response_type = 2, indication_type = 3 };
enum Code : uint16_t {
  create_channel = 0x0010,
  destroy_channel = 0x0011,
  dtmf_options = 0x8002,
  digit_detected = 0x800D,
  tone_detected = 0x8017,
  send_caller_id = 0x8039,
  stop_caller_id = 0x803C,
  caller_id_sent = 0x803D,
  tone_indications = 0x805B,
  caller_id_received = 0x80AD,
  caller_id_detection = 0x80B1,
};

struct Channel {
  bool detects_digits = false;
  bool detects_tones = false;
  bool detects_caller_id = false;
  bool deaf = false;
  bool digit_sounds = false;
  Timer transmission;
};

std::array<Channel, channel_count> channels;
std::function<void(Record)> to_server;
Topic commands_topic("dsp");

Record words(std::initializer_list<unsigned> values, Bytes tail = {}) {
  Record bytes;
  for (const unsigned value : values) {
    bytes.push_back(value & 0xFF);
    bytes.push_back(value >> 8);
  }
  for (const uint8_t byte : tail) bytes.push_back(byte);
  return bytes;
}

void send(unsigned id, uint8_t message_class, uint8_t type, unsigned code, Bytes parameters) {
  // Parameters beyond 246 bytes (260 - 14) are not counted, and the resize below cuts them off. It
  // also fills a shorter message with zeros up to the fixed size.
  const unsigned length = std::min(parameters.size(), message_size - parameters_at) + bare_length;
  Record message =
      words({id, length, static_cast<unsigned>(message_class | type << 8), code, 0, 0, 0}, parameters);
  message.resize(message_size);
  to_server(std::move(message));
}

void indicate(unsigned channel, Code code, Bytes parameters) {
  send(channel, channel_class, indication_type, code, parameters);
}

// The digits in the order of their codes.
constexpr std::string_view digit_codes = "0123456789*#ABCD";
constexpr unsigned end_of_digit = 0xFF;

unsigned event_code(engine::Tone tone) {
  switch (tone) {
    case engine::Tone::dial: return 0x32;
    case engine::Tone::busy: return 0x34;
    case engine::Tone::unobtainable: return 0x35;
    default: return 0x33;
  }
}

void hear(unsigned switch_channel, engine::Sound sound) {
  // A switch channel below the DSP's first wraps round to a huge unsigned number, so one
  // comparison turns away channels on both sides.
  const unsigned number = switch_channel - engine::dsp_channel(0);
  if (number >= channel_count || channels[number].deaf) return;
  Channel& channel = channels[number];

  // The end of the previous digit goes out before anything new, even if detection has been
  // switched off since. A 5 followed by silence gives 5, then 0xFF.
  if (std::exchange(channel.digit_sounds, false)) indicate(number, digit_detected, words({end_of_digit}));
  if (sound.digit != 0 && channel.detects_digits) {
    channel.digit_sounds = true;
    indicate(number, digit_detected, words({static_cast<unsigned>(digit_codes.find(sound.digit))}));
  }
  if (sound.tone != engine::Tone::none && channel.detects_tones) {
    indicate(number, tone_detected, words({event_code(sound.tone)}));
  }
}

// A message on the line is its type, its length, its data and a checksum.
Record framed(Bytes type_and_data) {
  // Needs at least the type byte, because the length is inserted behind it; both callers check
  // this. The length counts the data alone: 04 31 32 becomes 04 02 31 32 97.
  Record message(type_and_data.begin(), type_and_data.end());
  message.insert(message.begin() + 1, type_and_data.size() - 1);
  // Brings the sum of all bytes to 0 modulo 256: 0x69 + 0x97 = 0x100.
  message.push_back(-std::accumulate(message.begin(), message.end(), 0));
  return message;
}

// At 1200 bits a second, behind the seizure and the mark.
Nanoseconds time_on_line(const Record& message) {
  constexpr size_t preamble_bits = 480;
  constexpr size_t bits_per_byte = 10;
  return seconds(preamble_bits + bits_per_byte * message.size()) / 1200;
}

// Runs when the transmission ends, so each channel's settings and connection at that moment
// decide, not those at the start.
void deliver_caller_id(unsigned talker, const Record& message) {
  for (unsigned number = first_channel; number < channel_count; ++number) {
    const Channel& channel = channels[number];
    if (!channel.detects_caller_id || channel.deaf || !engine::hears(engine::dsp_channel(number), talker))
      continue;
    indicate(number, caller_id_received, words({0}, message));
  }
}

void generate_caller_id(unsigned number, Bytes parameters) {
  if (parameters.size() < 2 || parameters[0] != 0x01)
    return complain("dsp: caller ID without lead-in or type");
  const Record message = framed(parameters.subspan(1));
  trace("dsp %u sends%s", number, hex(message).c_str());
  // The message is captured by value because it has to outlast this call. Listeners get it before
  // the sender reports it as sent, and stopping the timer holds back both.
  channels[number].transmission.start(time_on_line(message), [number, message] {
    deliver_caller_id(engine::dsp_channel(number), message);
    indicate(number, caller_id_sent, words({0}));
  });
}

void obey(unsigned number, unsigned code, Bytes parameters) {
  Channel& channel = channels[number];
  // Bit 0 of the first parameter byte is the switch; no parameters means off.
  const bool on = !parameters.empty() && (parameters[0] & 1) != 0;
  switch (code) {
    case dtmf_options: channel.detects_digits = on; break;
    case tone_indications: channel.detects_tones = on; break;
    case caller_id_detection:
      channel.detects_caller_id = on;
      trace("dsp %u detection %s", number, on_off(on));
      break;
    case send_caller_id: generate_caller_id(number, parameters); break;
    case stop_caller_id: channel.transmission.stop(); break;
    default: break;
  }
}

// The status, and for a created or destroyed channel its id and number, which are the same here.
Record response_to(unsigned code, Bytes command) {
  // Both reads stay inside the command even when it has no parameters, as it is always 260 bytes
  // long.
  const unsigned first = get_le16(command, parameters_at);
  const unsigned second = get_le16(command, parameters_at + 2);
  if (code == create_channel) return words({0, second, second});
  return code == destroy_channel ? words({0, first}) : words({0});
}

void caller_id_from_port(const Arguments& a) {
  const auto talker = engine::port_channel(a.number("port"));
  if (!talker) throw script::BadScript("this port has no channel");
  if (a.bytes("message").empty()) throw script::BadScript("a caller-ID message needs its type");
  const Record message = framed(a.bytes("message"));
  // This delay belongs to no channel's timer, so stop_caller_id does not reach it.
  after(time_on_line(message), [talker, message] { deliver_caller_id(*talker, message); });
}

void define_commands() {
  script::define("sound <port> cid <message:bytes>",
                 "a caller-ID message comes in on a port: its type and data; length and checksum are added",
                 caller_id_from_port);
  script::define("dsp <channel:12..27> <state:deaf|hearing>", "stops a DSP channel detecting anything",
                 [](const Arguments& a) { channels[a.number("channel")].deaf = a.is("state", "deaf"); });
  script::define(
      "dsp <id:0..65535> message <kind:id> <code:hex> <parameters:bytes>",
      "any message from a channel, or with 0xFFFF from the supervisor: class/type and function code",
      [](const Arguments& a) {
        send(a.number("id"), a["kind"].first, a["kind"].number, a.number("code"), a.bytes("parameters"));
      });
}

}  // namespace

void install(std::function<void(Record message)> send) {
  to_server = std::move(send);
  engine::on_sound(hear);
  define_commands();
}

void take_command(std::span<const uint8_t, message_size> command) {
  const unsigned id = get_le16(command, 0);
  const size_t length = command[2];
  const uint8_t index = command[3];
  const uint8_t message_class = command[4];
  const uint8_t type = command[5];
  const unsigned code = get_le16(command, 6);

  const bool addressed = message_class == device_class ? id == supervisor : id < channel_count;
  // The length is one byte, so an even one is 254 at most. The parameters are then at most 246
  // bytes and end within the 260.
  if (!addressed || length < bare_length || length % 2 != 0) {
    return complain("dsp: command %04X to %u of class %u with length %zu", code, id, message_class, length);
  }
  const Bytes parameters = command.subspan(parameters_at, length - bare_length);
  if (commands_topic) {
    trace("dsp %s command %04X index %u data%s", id == supervisor ? "device" : std::to_string(id).c_str(),
          code, index, hex(parameters).c_str());
  }
  if (type != command_type) return;
  // A device command changes no channel, but it is answered like the others, before this call
  // returns.
  if (message_class == channel_class) obey(id, code, parameters);
  send(id, message_class, response_type, code, response_to(code, command));
}

}  // namespace sim::voice_dsp
