// The commands of the VINETIC-xT. A type fixes a command's code and length; an object holds its payload
// words, whose bits are reached by name.
#pragma once

#include <array>

#include "os/bytes.h"
#include "sp_app/sli_service/linechip/command_header.h"

namespace sp::vxt {

enum class Result : uint32_t {
  ok = 0,
  mode_not_allowed = 0x7012,
  bad_parameter = 0x7013,
  wrong_module = 0x7016,
  bad_line_type = 0x7037,
  coefficients_failed = 0x703D,
  no_reply = 0x7049,
  reply_too_long = 0x704A,
  inbox_full = 0x704B,
  write_failed = 0x704C,
  read_failed = 0x704D,
  no_event = 0x704E,
  download_failed = 0x7058,
  event_overflow = 0x705C,
  no_answer = 0x7061,
  dtmf_control_failed = 0x706C,
  dtmf_coefficients_failed = 0x706D,
  bad_divisor = 0x7085,
  gain_out_of_range = 0x7086,
  line_not_in_standby = 0x7089,
  lamp_not_on = 0x708B,
  mutex_failed = 0x8000,
  link_failed = 0x8007,  // a transfer has failed, or an event makes no sense
};

constexpr bool failed(Result result) { return result != Result::ok; }

constexpr size_t word_size = 4;

// Bits `high` to `low` of a payload word. Word 1 is the first behind the header.
struct Field {
  uint8_t word;
  uint8_t high;
  uint8_t low = high;

  constexpr uint32_t mask() const { return UINT32_MAX >> (31 - high + low) << low; }
  constexpr uint32_t of(uint32_t value) const { return (value & mask()) >> low; }
};

template <size_t Count>
struct Payload {
  std::array<uint32_t, Count> words{};

  constexpr uint32_t get(Field field) const { return field.of(words[field.word - 1]); }
  constexpr bool has(Field field) const { return get(field) != 0; }

  constexpr void set(Field field, uint32_t value) {
    uint32_t& word = words[field.word - 1];
    word = (word & ~field.mask()) | (value << field.low & field.mask());
  }

  // So that the chip gets the bytes in this order. Zeros make up for those that are missing.
  constexpr void load(os::ConstBytes bytes) {
    std::array<uint8_t, Count * word_size> padded{};
    os::put_bytes(padded, 0, bytes);
    for (size_t n = 0; n < Count; ++n) words[n] = os::get_be32(padded, n * word_size);
  }
};

template <uint8_t Cmd, uint8_t Mod, uint8_t Ecmd, uint8_t Length>
struct Command : Payload<Length / word_size> {
  static constexpr CommandCode code{Cmd, Mod, Ecmd};
  static constexpr uint8_t length = Length;
};

// The line circuit

using MeasurementClear = Command<1, 0, 1, 4>;

struct Measurement : Command<1, 0, 2, 28> {
  static constexpr Field VlineRing{1, 31, 16}, VlineTip{1, 15, 0};
  static constexpr Field Vlim{2, 31, 16}, ITrans{2, 15, 0};
  static constexpr Field Ilong{3, 31, 16}, temperature{3, 15, 0};
  static constexpr Field Iring{4, 31, 16}, Vring{4, 15, 0};
  static constexpr Field TtxReal{5, 31, 16}, TtxImag{5, 15, 0};
  static constexpr Field TtxLen{6, 31, 16}, Ittx{6, 15, 0};
  static constexpr Field Vttx{7, 31, 16}, Vbat{7, 15, 0};

  // For the values of words 1 to 3, and Vbat.
  constexpr int16_t get_signed(Field field) const { return static_cast<int16_t>(get(field)); }
};

struct BasicConfig : Command<1, 0, 4, 24> {
  static constexpr Field off_for_lamp{1, 7};
};

struct RingConfig : Command<1, 0, 5, 20> {
  static constexpr Field options{1, 31, 24};
};

struct LampTiming : Command<1, 0, 6, 8> {
  static constexpr Field times{2, 15, 0};
};

enum class Feed : uint8_t { disabled = 0, ringing = 1, standby = 2, active = 3, trunk = 4, special = 9 };

struct LineCommand : Command<1, 0, 7, 4> {
  static constexpr Field reversed{1, 31};
  static constexpr Field one_shot{1, 29};  // must not be sent again with the next change
  static constexpr Field lamp{1, 27};      // the ringing generator lights the lamp
  static constexpr Field reported_mode{1, 23, 20}, mode{1, 19, 16};

  constexpr Feed feed() const { return static_cast<Feed>(get(mode)); }
  constexpr void set_feed(Feed feed) { set(mode, os::raw(feed)); }
};

// The coefficients start in the low half of word 1.
struct LineCoefficients : Command<1, 0, 13, 56> {
  static constexpr Field address{1, 31, 21}, count{1, 20, 16};
};

struct GainCommand : Command<1, 0, 14, 4> {
  static constexpr Field receive{1, 31, 16}, transmit{1, 15, 0};
};

using HardwareConfig = Command<1, 0, 29, 12>;

// PCM

using PcmInterface = Command<6, 0, 0, 4>;

struct PcmChannel : Command<6, 0, 1, 12> {
  static constexpr Field enabled{1, 31}, law{1, 30, 28};
  static constexpr Field first_time_slot{1, 15, 8}, second_time_slot{1, 7, 0};
};

// The line module

// Times in milliseconds.
struct HookDiscriminator : Command<6, 1, 5, 20> {
  static constexpr Field enabled{1, 31};
  static constexpr Field longest_dial_break{2, 15, 0}, flash_limit{3, 15, 0};
  static constexpr Field off_hook_time{5, 31, 16}, on_hook_time{5, 15, 0};
};

struct LineOption : Command<6, 1, 7, 4> {
  static constexpr Field enabled{1, 31};
};

// Signalling

struct CidSenderControl : Command<6, 2, 2, 4> {
  static constexpr Field type{1, 27};
};

struct DtmfControl : Command<6, 2, 4, 4> {
  static constexpr Field enabled{1, 31};
};

struct CidSenderCoefficients : Command<6, 6, 8, 8> {
  static constexpr Field level{1, 30, 16}, seizure_bits{1, 14, 0};
  static constexpr Field mark_bits{2, 30, 16}, request_size{2, 7, 0};
};

using DtmfCoefficients = Command<6, 6, 12, 4>;

// The system module

using ErrorAcknowledge = Command<6, 7, 1, 4>;

struct FirmwareVersion : Command<6, 7, 6, 4> {
  static constexpr std::array<Field, 5> parts{{{1, 31, 24}, {1, 23, 16}, {1, 15, 12}, {1, 11, 8}, {1, 7, 0}}};
};

struct SlicStatus : Command<6, 7, 14, 4> {
  static constexpr Field fitted{1, 7, 0};  // bit n: the SLIC of channels 2n and 2n + 1
};

struct CidSequencerControl : Command<6, 7, 23, 4> {
  static constexpr Field enabled{1, 31}, abort{1, 30};
};

using CidSequencerConfig = Command<6, 7, 24, 12>;
using CidSequencerBuffer = Command<6, 7, 25, 56>;
using ErrorEventEnable = Command<6, 7, 28, 4>;

}  // namespace sp::vxt
