// Commands, replies and events. The irq_ operations take no lock and never wait: they are for the event
// service and for a ChipOwner.
#pragma once

#include "sp_app/sli_service/duslic/host.h"
#include "sp_app/sli_service/linechip/command_header.h"

namespace sp::dxt {

constexpr size_t mailbox_words = 32;
constexpr size_t header_words = linechip_cmd_hdr::size / 2;
constexpr size_t longest_payload = mailbox_words - header_words;

namespace command {
constexpr CommandCode revision{1, 0, 0};
constexpr CommandCode basic_config{1, 0, 4};
constexpr CommandCode ring_config{1, 0, 5};
constexpr CommandCode lamp_config{1, 0, 6};
constexpr CommandCode operating_mode{1, 0, 7};
constexpr CommandCode coefficients{1, 0, 13};
constexpr CommandCode gains{1, 0, 14};

constexpr CommandCode pcm_interface{6, 0, 0};
constexpr CommandCode pcm_channel{6, 0, 1};
constexpr CommandCode chip_events_d{6, 0, 12};
constexpr CommandCode chip_events_c{6, 0, 13};
constexpr CommandCode channel_events_b{6, 0, 14};
constexpr CommandCode channel_events_a{6, 0, 15};
constexpr CommandCode channel_status{6, 0, 17};

constexpr CommandCode cid_control{6, 3, 2};
constexpr CommandCode tone_control{6, 3, 3};
constexpr CommandCode cid_coefficients{6, 3, 8};
constexpr CommandCode cid_data{6, 3, 9};
constexpr CommandCode tone_level{6, 3, 10};
constexpr CommandCode tone_coefficients{6, 3, 11};

constexpr CommandCode dtmf_control{6, 6, 4};
constexpr CommandCode dtmf_coefficients{6, 6, 12};
}  // namespace command

// The first word of every control command switches its unit with this bit.
constexpr uint16_t unit_enabled = 0x8000;

// The first payload word of command::coefficients.
constexpr uint16_t coefficient_range(unsigned first, unsigned count) { return (first & 0x7FF) << 5 | count; }

template <size_t PayloadWords>
struct Reply {
  std::array<uint16_t, header_words + PayloadWords> words{};

  std::span<uint16_t, PayloadWords> payload() { return std::span(words).template subspan<header_words>(); }
};

// For a ChipOwner. An inbox that stays too full is reset.
Status Wait_CIB_Space(Chip chip, size_t words);
void reset_inbox(Chip chip);
void await_inbox_reset(Chip chip);

// A payload has at most longest_payload words, and sets the header's length. What concerns the whole chip
// goes to its channel 0.
Status DXT_CmdWrite(Chip chip, linechip_cmd_hdr header, ConstWords payload);
Status DXT_CmdWrite(Line line, CommandCode code, ConstWords payload);
Status DXT_CmdWrite(Line line, CommandCode code, uint16_t word);
Status irq_DXT_CmdWrite(Line line, CommandCode code, ConstWords payload);

// Whether a payload of that many words finds room at once. A command that the chip refused is sent again
// only then: each write that finds no room waits long for it, and a lasting fault would starve the threads.
bool has_room(Line line, size_t payload_words);

// `reply` takes header and payload, and must be of the reply's very size. A failed read leaves the request's
// header in it.
Status DXT_CmdRead(Line line, CommandCode code, Words reply);
Status DXT_CmdRead_xT(Line line, CommandCode code, ConstWords parameters, Words reply);

// Shortens `events` to the words that were waiting.
Status irq_DXT_EvtRead(Chip chip, Words& events);

}  // namespace sp::dxt
