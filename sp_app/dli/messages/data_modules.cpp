// Texts and settings for data modules. All of them travel in the display queue.
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/display_commands.h"
#include "sp_app/dli/messages/opcode_list.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {
namespace {

// Two texts of a kind, which the MP stores ahead of time.
template <size_t Capacity>
class TextStore {
 public:
  // A fragment number, the line processor, the text's number, and characters. A text that outgrows its
  // record is dropped whole.
  void store(const mid_msg_rec& msg, bool in_fragments) {
    constexpr size_t characters_at = 3;
    if (msg.data_length() <= characters_at || msg.data(1) != CUR_LPNO || msg.data(2) >= texts_.size()) return;
    Text& text = texts_[msg.data(2)];
    const os::ConstBytes fragment = msg.data_from(characters_at, msg.data_length() - characters_at);
    if (!in_fragments || msg.data(0) == 0) text.length = 0;
    const bool fits = os::put_bytes(text.characters, text.length, fragment) == fragment.size();
    text.length = fits ? text.length + fragment.size() : 0;
  }

  void send(HwPort station, uint8_t number) const {
    if (number >= texts_.size()) return;
    const Text& text = texts_[number];
    queue_text(station, phone_command::data_characters, {text.characters.data(), text.length});
  }

 private:
  struct Text {
    uint16_t length;
    std::array<uint8_t, Capacity> characters;
  };
  std::array<Text, 2> texts_{};
};

constinit TextStore<240> Greet_MSG;
constinit TextStore<80> Broad_MSG;
constinit TextStore<21> PromptC_MSG;
constinit TextStore<21> PromptM_MSG;

enum class Opcode : uint8_t {
  end = 0x80,
  greeting = 0x81,
  broadcast = 0x82,
  c_prompt = 0x83,
  m_prompt = 0x84,
  text = 0x88,
  stored_text = 0x89,
  canned_message = 0x8A,
};

void schar_msg(HwPort station, OpcodeList& list) {
  if (const auto text = list.text()) queue_text(station, phone_command::data_characters, *text);
}

void sdlican_msg(HwPort station, OpcodeList& list) {
  const uint8_t capitals = list.byte();
  queue_canned_text(station, phone_command::data_characters, capitals, list.byte());
}

void simcan_msg(HwPort station, OpcodeList& list) {
  lcdtb[station].append({phone_command::data_canned_message, {list.byte()}});
  list.byte();  // spare
}

void obey(HwPort station, Opcode opcode, OpcodeList& list) {
  switch (opcode) {
    case Opcode::greeting: return Greet_MSG.send(station, list.byte());
    case Opcode::broadcast: return Broad_MSG.send(station, list.byte());
    case Opcode::c_prompt: return PromptC_MSG.send(station, list.byte());
    case Opcode::m_prompt: return PromptM_MSG.send(station, list.byte());
    case Opcode::text: return schar_msg(station, list);
    case Opcode::stored_text: return sdlican_msg(station, list);
    case Opcode::canned_message: return simcan_msg(station, list);
    default: return;
  }
}

// A setting is one of a run of codes, chosen by the low bits of the MP's byte.
constexpr uint8_t code(uint8_t first, uint8_t value, uint8_t mask) { return first + (value & mask); }

void queue(const mid_msg_rec& msg, const dgp_cmd_entry& entry) {
  if (const auto station = addressed_phone(msg)) lcdtb[*station].append(entry);
}

void queue_settings(const mid_msg_rec& msg, std::initializer_list<uint8_t> codes) {
  queue(msg, {phone_command::data_settings, codes});
}

}  // namespace

void mid_30_subid_0(const mid_msg_rec& msg) { Greet_MSG.store(msg, true); }
void mid_30_subid_1(const mid_msg_rec& msg) { Broad_MSG.store(msg, true); }
void mid_30_subid_2(const mid_msg_rec& msg) { PromptC_MSG.store(msg, false); }
void mid_30_subid_3(const mid_msg_rec& msg) { PromptM_MSG.store(msg, false); }

void mid_32_subid_0(const mid_msg_rec& msg) { obey_list(msg, obey); }

// 31/0 and 31/1: all line settings. The module has three of its switches the other way round.
void mid_31_subid_0(const mid_msg_rec& msg) {
  if (msg.data_length() < 8) return;
  const auto d = [&](size_t at) { return msg.data(at); };
  queue_settings(msg, {code(0x80, d(0), 7), code(0xA8, ~d(1), 1), code(0x86, ~d(2), 1), code(0x8E, ~d(3), 1),
                       code(0xA6, d(4), 1), code(0x90, d(5), 7)});
  queue_settings(msg, {code(0x9D, d(6), 3), code(0x9A, d(7), 3), code(0xA1, d(8), 3)});
}

void mid_31_subid_1(const mid_msg_rec& msg) { mid_31_subid_0(msg); }

void mid_33_subid_0(const mid_msg_rec& msg) { queue_settings(msg, {0x8B}); }

void mid_33_subid_1(const mid_msg_rec& msg) {
  const auto d = [&](size_t at) { return msg.data(at); };
  queue_settings(msg, {code(0xB0, d(2), 15), code(0xBD, d(3), 3), code(0xBA, d(4), 3), code(0xC1, d(5), 3)});
  queue_settings(msg, {0x8A});
}

void mid_33_subid_2(const mid_msg_rec& msg) {
  const uint8_t value = msg.data(0) != 0 ? msg.data(1) & 0x7F : 0;
  queue(msg, {phone_command::data_value, {value}});
}

void mid_34_subid_0(const mid_msg_rec& msg) { queue(msg, {phone_command::data_characters, {msg.data(0)}}); }
void mid_35_subid_0(const mid_msg_rec& msg) { queue_settings(msg, {0x88}); }
void mid_35_subid_1(const mid_msg_rec& msg) { queue_settings(msg, {0x89}); }

}  // namespace sp
