/*
 * Turns orders for a line into command words for its chip. The last value of each word is kept in
 * the line's cache; an order changes the bits it is about and sends the whole word again through
 * the mailbox, so the other settings in it survive. An operating mode that the chip did not take
 * is marked in the line's activity record, and resend_refused_mode sends it later from the cache.
 */
#include "sp_app/sli_service/duslic/channel.h"

#include <algorithm>

#include "sp_app/core/port_record.h"
#include "sp_app/core/settings.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"

namespace sp::dxt {
namespace {

// By OpMode.
constexpr const char* mode_names[] = {"Disabled", "RingBurst", "Standby", "Active"};

constexpr std::array<uint8_t, 13> DXT_DtmfRxTwist{0xE4, 0xB5, 0x8F, 0x72, 0x5A, 0x48, 0x39,
                                                  0x2D, 0x24, 0x1C, 0x16, 0x12, 0x0E};
constexpr int lowest_dtmf_level = -40;

struct Transition {
  OpMode to;
  std::optional<bool> reversed;  // nothing: as it was
};

// Several line modes share one state of the chip and differ only in polarity. active_same_polarity
// and ring_burst leave the polarity as it is, so ringing does not undo a reversal.
constexpr std::optional<Transition> transition_for(LineMode mode) {
  using enum LineMode;
  switch (mode) {
    case active:
    case active_b:
    case active_c:
    case active_d: return Transition{OpMode::active, false};
    case active_same_polarity: return Transition{OpMode::active, std::nullopt};
    case reversed:
    case active_reversed: return Transition{OpMode::active, true};
    case standby:
    case standby_b: return Transition{OpMode::standby, false};
    case disabled: return Transition{OpMode::disabled, false};
    case ring_burst: return Transition{OpMode::ring_burst, std::nullopt};
    default: return std::nullopt;
  }
}

// A disabled line is fed again only by way of standby.
constexpr bool is_allowed(OpMode from, OpMode to) {
  if (to == OpMode::disabled) return true;
  if (from == OpMode::disabled) return to == OpMode::standby;
  return is_one_of(from, OpMode::ring_burst, OpMode::standby, OpMode::active);
}

// The cache takes the new mode before the write and keeps it if the write fails, which is what
// makes sending it again later possible.
Status send_mode(Line line, OpMode mode) {
  cache_of(line).dxt_opmode_cmd.set_mode(mode);
  return send_operating_mode(line);
}

void DXT_ALM_InitCh(CachedCommands& cache) {
  cache.dxt_opmode_cmd = {};
  cache.dxt_sdd8_cmd = {0x0000, 0x24EE, 0x24EE, 0x4738, 0x4738, 0x0762, 0x0762,
                        0x032A, 0x032A, 0x23F2, 0x000F, 0x004E, 0x0996};
  cache.dxt_gain_cmd = {};
  cache.dxt_ring_cfg_cmd = {};
  cache.dxt_mod1_cmd = 0;
}

void DXT_DTMF_AT_InitCh(CachedCommands& cache) { cache.dxt_dtmfr_ctrl_cmd = cache.dxt_dtmfr_coef_cmd = 0; }

void DXT_CID_InitCh(Line line) {
  CachedCommands& cache = cache_of(line);
  cache.dxt_cidgen_cmd = 0x1000;
  cache.dxt_ciddata_cmd = {};
  cache.dxt_cidcoef_cmd = {0x7FFF};
  activity_of(line).cid_tx_state = CidState::set_up;
}

// One time slot serves both directions.
void DXT_PCM_InitCh(Line line) {
  constexpr uint16_t a_law = 0x2000;
  constexpr uint16_t mu_law = 0x3000;
  // The slot number has 7 bits and is put in both bytes: a chip_ch of 5 gives 0x0505. The channel
  // itself is switched on separately by DXT_LL_PCM_CH_Enable.
  const uint16_t time_slot = porttb[line.port()].chip_ch & 0x7F;
  cache_of(line).dxt_pcm_ch_cmd = {SYSTEM_CODEC == CodecLaw::a_law ? a_law : mu_law,
                                   static_cast<uint16_t>(time_slot << 8 | time_slot)};
}

Status noting_failure(Status status, Line line, const char* what) {
  if (failed(status))
    line.print("\r\n[DXT COEF CONTROL] SLOT:%02X LOC:0x%02X CHIP:%02X CH:%02X %s ERROR.", what);
  return status;
}

}  // namespace

void DXT_InitDevFWData(Chip chip) {
  for (const Line line : lines_of(chip)) {
    DXT_ALM_InitCh(cache_of(line));
    DXT_DTMF_AT_InitCh(cache_of(line));
    DXT_CID_InitCh(line);
    DXT_PCM_InitCh(line);
  }
}

// Either type starts from a disabled line, and for fxs it stays so until a mode is ordered. The
// lock is held over both writes for fxo, so no other mode order that takes it can come between
// them.
Status DXT_LL_ALM_Line_Type_Set(Line line, LineType type) {
  const os::Lock lock(channel_lock(line));
  switch (type) {
    case LineType::fxs: return send_mode(line, OpMode::disabled);
    case LineType::fxo:
      return failed(send_mode(line, OpMode::disabled)) ? Status::line_not_disabled
                                                       : send_mode(line, OpMode::fxo);
  }
  return Status::line_type_undefined;
}

Status DXT_LL_ALM_Line_Mode_Set(Line line, LineMode mode) {
  const auto transition = transition_for(mode);
  if (!transition) return Status::mode_undefined;

  const os::Lock lock(channel_lock(line));
  OpModeWord& word = cache_of(line).dxt_opmode_cmd;
  // Checked against the cached mode, not the chip's, and before the polarity is touched, so a
  // refused order leaves the word as it was.
  if (!is_allowed(word.mode(), transition->to)) return Status::mode_not_allowed;
  if (transition->reversed) assign_flag(word.value, OpModeWord::reversed, *transition->reversed);

  // Polarity and mode travel in the same word and thus reach the chip together. After a failed
  // write the order still stands in the cache and is due to be sent again.
  const Status status = send_mode(line, transition->to);
  if (!failed(status) && TRACE_DXT_OPMODE) {
    line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d Line Mode %s Setting Complete.",
               mode_names[os::raw(transition->to)]);
  }
  return status;
}

// Sends the cached word as it stands. Each attempt sets mode_due anew, so a success also settles
// an earlier failure.
Status send_operating_mode(Line line) {
  const Status status = DXT_CmdWrite(line, command::operating_mode, cache_of(line).dxt_opmode_cmd.value);
  activity_of(line).mode_due = failed(status);
  activity_of(line).closed_unfed = false;
  return status;
}

// The flag is read first without the lock, so that lines with nothing to send again never wait for it.
void resend_refused_mode(Line line) {
  if (!activity_of(line).mode_due) return;
  const os::Lock lock(channel_lock(line));
  // The flag is checked again because another thread may have sent the mode while this one waited
  // for the lock. Without room in the mailbox the mode stays due until the next call.
  if (activity_of(line).mode_due && has_room(line, 1)) send_operating_mode(line);
}

bool switch_line_mode(Line line, LineMode mode) {
  if (!failed(DXT_LL_ALM_Line_Mode_Set(line, mode))) return true;
  line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d Line Mode Setting Fail.");
  return false;
}

// Both gains are translated before anything is stored or sent, so one that has no chip word leaves
// the record and the line as they were.
Status DXT_LL_ALM_Volume_Set(Line line, Gains gains) {
  const auto receive = receive_gain_word(gains.receive);
  const auto transmit = transmit_gain_word(gains.transmit);
  if (!receive) return Status::bad_receive_gain;
  if (!transmit) return Status::bad_transmit_gain;
  dxt_gain_info[line.port()] = gains;
  return DXT_LL_ALM_Volume_Set_by_Direct_Value(line, *transmit, *receive);
}

// The words go out as given, transmit first. dxt_gain_info is not updated here, so it does not
// show gains set this way.
Status DXT_LL_ALM_Volume_Set_by_Direct_Value(Line line, uint16_t transmit, uint16_t receive) {
  const os::Lock lock(channel_lock(line));
  cache_of(line).dxt_gain_cmd = {transmit, receive};
  return DXT_CmdWrite(line, command::gains, cache_of(line).dxt_gain_cmd);
}

// The high level is a bit of the operating mode word, so the current mode is sent along with it,
// and a failed write is repeated in the same way as a mode.
Status DXT_LL_ALM_Volume_High_Level(Line line, bool on) {
  assign_flag(cache_of(line).dxt_opmode_cmd.value, OpModeWord::high_level, on);
  return send_operating_mode(line);
}

// Needs the PCM interface of the chip to be configured first. Every failure comes back as
// pcm_channel_failed, whatever the mailbox reported.
Status DXT_LL_PCM_CH_Enable(Line line, bool on) {
  if (dxt_dev[line.chip()].dev_flags.pcm_configured) {
    auto& payload = cache_of(line).dxt_pcm_ch_cmd;
    assign_flag(payload[0], unit_enabled, on);
    if (!failed(DXT_CmdWrite(line, command::pcm_channel, payload))) return Status::ok;
  } else {
    rtl_printf("\r\nDRV_ERROR: PCM Module not enabled!");
  }
  rtl_printf("\r\nDRV_ERROR: Error in (de)activating PCM Module!\n\r");
  return Status::pcm_channel_failed;
}

Status DXT_DTMF_REC_CTRL(Line line, bool on) {
  const os::Lock lock(channel_lock(line));
  uint16_t& word = cache_of(line).dxt_dtmfr_ctrl_cmd;
  assign_flag(word, unit_enabled, on);
  return DXT_CmdWrite(line, command::dtmf_control, word);
}

// Works on the same cached word as DXT_DTMF_REC_CTRL but takes no channel lock, since interrupt
// context cannot wait for one.
Status irq_DXT_DTMF_REC_CTRL(Line line, bool on) {
  uint16_t& word = cache_of(line).dxt_dtmfr_ctrl_cmd;
  assign_flag(word, unit_enabled, on);
  return irq_DXT_CmdWrite(line, command::dtmf_control, {&word, 1});
}

// The receiver takes coefficients only while it is off.
Status DXT_DTMF_REC_COEF_SET(Line line, int level, int twist) {
  CachedCommands& cache = cache_of(line);
  const bool was_on = cache.dxt_dtmfr_ctrl_cmd & unit_enabled;
  if (was_on) {
    const Status stopped = noting_failure(DXT_DTMF_REC_CTRL(line, false), line, "REC CTRL Phase 1");
    if (failed(stopped)) return stopped;
  }

  // The level goes in the upper byte as a signed number, the twist entry in the lower. A level of
  // -50 and a twist of 20 are clamped to -40 (0xD8) and index 12 (0x0E), which gives 0xD80E.
  cache.dxt_dtmfr_coef_cmd = os::low_byte(std::clamp(level, lowest_dtmf_level, 0)) << 8 |
                             DXT_DtmfRxTwist[std::clamp<int>(twist, 0, DXT_DtmfRxTwist.size() - 1)];
  const Status written = noting_failure(
      DXT_CmdWrite(line, command::dtmf_coefficients, cache.dxt_dtmfr_coef_cmd), line, "COEF SETTING");
  // The receiver is switched on again only if it was on before and has taken the coefficients.
  if (failed(written) || !was_on) return written;
  return noting_failure(DXT_DTMF_REC_CTRL(line, true), line, "REC CTRL Phase 2");
}

// Asks the chip itself, so the answer can differ from the cached word while a refused mode is
// still due.
void DXT_VIEW_CURRENT_OPMODE(Line line) {
  Reply<1> reply;
  if (failed(DXT_CmdRead(line, command::operating_mode, reply.words))) {
    return line.print("\r\n[DXT] SLOT:%d LOC:%dCHIP:%d CH:%d Cannot Read OPMODE");
  }
  line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d Current OPMODE:0x%02X",
             os::high_nibble(reply.payload()[0]));
}

}  // namespace sp::dxt
