// All that the driver remembers of a card. Every bring-up starts from a cleared record. A channel is named
// by its port, whose position on the card is the channel's number.
#pragma once

#include "sp_app/core/card_tables.h"
#include "sp_app/sli_service/caller_id.h"
#include "sp_app/sli_service/vinetic/commands.h"
#include "sp_app/sli_service/vinetic/gain.h"

namespace sp::vxt {

constexpr unsigned most_channels = 16;

namespace chip_status {
constexpr uint8_t ready = 0x01;
constexpr uint8_t configured = 0x04;
constexpr uint8_t wants_firmware = 0x20;
}  // namespace chip_status

enum class LineKind : uint8_t { trunk = 0, station = 1 };

// The commands as they were last sent or read. They change only under the ChipLock.
struct LineCache {
  LineCommand command;
  Measurement measurement;
  HookDiscriminator discriminator;
  GainCommand gain_command;
  LineOption option;
  RingConfig ring_config;  // these two as the chip had them before the first lamp
  BasicConfig basic_config;
  LampTiming lamp_timing;

  Gain gain;
  LineKind kind;
  bool mode_report_due;    // the chip has said that it is changing the mode itself
  bool resend_due;         // the chip has refused part of the line, which goes again whole
  bool discriminator_due;  // the chip has refused the last switch of the hook discriminator
  bool orders_due;         // the chip has refused part of setting the line by its call's orders
};

struct SignallingCache {
  DtmfControl dtmf_control;
  DtmfCoefficients dtmf_coefficients;
  CidSenderControl sender_control;
  CidSenderCoefficients sender_coefficients;
  CidSequencerControl sequencer_control;
  CidSequencerConfig sequencer_config;
  CidSequencerBuffer sequencer_buffer;
};

struct SddTemplates {
  BasicConfig basic_config;
  HardwareConfig hardware_config;
};

// Timers count seconds.
struct LineWatch {
  bool overtemp_disabled;
  uint8_t overtemp_restore_timer;

  bool gk_low;
  bool gk_high;
  uint8_t gk_timer;
  bool gk_disabled;  // a lasting ground key has disabled the line, which stays so until the key ends
  uint32_t gk_count;

  bool longloop_pending;
  uint8_t longloop_timer;
  uint8_t longloop_count;
  bool longloop_disabled;
  uint8_t longloop_restore_timer;

  uint8_t
      closed_loop_timer;  // a hook discriminator that has just started has this long to find a closed loop

  bool grounded() const { return gk_low || gk_high; }
  bool holds_line() const {
    return overtemp_disabled || longloop_disabled || (grounded() && (gk_timer != 0 || gk_disabled));
  }
};

struct ChannelRecord {
  LineCache line;
  SignallingCache signalling;
  PcmChannel pcm;
  SddTemplates sdd;
  LineWatch watch;

  mdmf_cid_msg cid_message;
  bool cid_pending;
  bool cid_sending;
  uint8_t cid_tick;

  bool lamp_change;  // the lamp is to follow mwi_state when the station is next idle
  bool lamp_saved;

  void drop_caller_id() { cid_pending = cid_sending = false; }
};

// Between two polls it may hold the beginning of a message.
struct EventBuffer {
  static constexpr size_t most = 127;

  std::array<uint8_t, most + 1> bytes;
  size_t fill;
  uint8_t polls_without_bytes;  // since bytes last came, counted while a beginning waits for the rest
};

struct vxt_slot_rec {
  os::Bits status;
  Result error;  // stays link_failed once a transfer has failed
  std::array<uint8_t, FirmwareVersion::parts.size()> firmware_version;
  SlicStatus slics;
  EventBuffer events;
  std::array<ChannelRecord, most_channels> channels;
};

inline constinit PerSlot<vxt_slot_rec> vxt_chipinfo{};

inline ChannelRecord& channel(HwPort port) { return vxt_chipinfo[port.slot()].channels[port.position()]; }

// What a line was given, or the MP was told of it, that must outlast a reload of the chip. The bring-up does
// not clear it: once the chip is loaded, it sets the line again by it and ends the alarms.
struct LineMemory {
  bool reversed;  // the polarity, as last set
  bool heat_alarm;
  bool long_loop_alarm;
};

inline constinit PerSlot<std::array<LineMemory, most_channels>> vxt_line_memory{};

inline LineMemory& memory(HwPort port) { return vxt_line_memory[port.slot()][port.position()]; }

inline bool has_card(Slot slot) { return traits(cardtb[slot]).family == StationFamily::vinetic; }
inline bool is_up(Slot slot) { return has_card(slot) && SCP_INIT_END[slot] == InitState::running; }
inline bool is_running(Slot slot) { return is_up(slot) && LP_CARD_STS[slot]; }

// None unless the slot holds one of these cards.
inline Range<HwPort> channels_of(Slot slot) {
  return ports_of(slot, has_card(slot) ? traits(cardtb[slot]).stations : 0);
}

inline bool is_fitted(HwPort port) {
  return (vxt_chipinfo[port.slot()].slics.get(SlicStatus::fitted) >> port.position() / 2 & 1) != 0;
}

// Once a transfer has failed, every later command to the slot fails until its next bring-up.
inline bool link_has_failed(Slot slot) { return failed(vxt_chipinfo[slot].error); }

// The first step that fails ends the walk, and gives its result.
template <class Step>
Result for_each_fitted(Slot slot, Step step) {
  for (const HwPort port : channels_of(slot)) {
    if (!is_fitted(port)) continue;
    if (const Result result = step(port); failed(result)) return result;
  }
  return Result::ok;
}

}  // namespace sp::vxt
