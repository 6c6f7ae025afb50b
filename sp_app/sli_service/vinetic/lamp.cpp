#include "sp_app/sli_service/vinetic/lamp.h"

#include "sp_app/sli_service/linechip/message_signal.h"
#include "sp_app/sli_service/station_record.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

constexpr uint8_t ring_options_kept = 0x34;
constexpr uint8_t ring_options_for_lamp = 0x04;

constinit PolarityCadence vxt_prs_mwi_counter;

// The other countries reverse the line.
bool wants_lamp(HwPort port) {
  return porttb[port].mwi_state.has(mwi::waiting) && !shows_messages_by_polarity();
}

Result send_configs(const ChipLock& chip, HwPort port, const BasicConfig& basic, const RingConfig& ring) {
  const Result result = send(chip, port, basic);
  return failed(result) ? result : send(chip, port, ring);
}

Result save_configs(const ChipLock& chip, HwPort port) {
  ChannelRecord& record = channel(port);
  if (record.lamp_saved) return Result::ok;
  Result result = fetch(chip, port, record.line.basic_config);
  if (!failed(result)) result = fetch(chip, port, record.line.ring_config);
  record.lamp_saved = !failed(result);
  return result;
}

// The lamp takes its voltage from the ringing generator, which has to be set up for that.
Result configure_for_lamp(const ChipLock& chip, HwPort port) {
  if (const Result result = save_configs(chip, port); failed(result)) return result;
  LineCache& line = channel(port).line;
  BasicConfig basic = line.basic_config;
  RingConfig ring = line.ring_config;
  basic.set(BasicConfig::off_for_lamp, false);
  ring.set(RingConfig::options, (ring.get(RingConfig::options) & ring_options_kept) | ring_options_for_lamp);
  if (const Result result = send_configs(chip, port, basic, ring); failed(result)) return result;

  line.lamp_timing.set(LampTiming::times, lamp_times(vxt_mwi));
  return send(chip, port, line.lamp_timing);
}

Result light(const ChipLock& chip, HwPort port) {
  LineCommand& command = channel(port).line.command;
  if (command.feed() != Feed::standby) return Result::line_not_in_standby;
  if (const Result result = configure_for_lamp(chip, port); failed(result)) return result;
  command.set_feed(Feed::ringing);
  command.set(LineCommand::lamp, true);
  return send(chip, port, command);
}

// A line that is off-hook stays active, and one that the MP's open loop has disabled stays so.
Result put_out(const ChipLock& chip, HwPort port) {
  LineCache& line = channel(port).line;
  if (!line.command.has(LineCommand::lamp)) return Result::lamp_not_on;
  if (!is_one_of(line.command.feed(), Feed::active, Feed::disabled)) line.command.set_feed(Feed::standby);
  line.command.set(LineCommand::lamp, false);
  const Result result = send(chip, port, line.command);
  if (failed(result) || !channel(port).lamp_saved) return result;
  return send_configs(chip, port, line.basic_config, line.ring_config);
}

}  // namespace

// A line that the supervision holds keeps its lamp as it is, as putting one out would feed the line. The end
// of the hold sets the lamp as the MP last ordered it. A step that found no room in the command inbox has not
// reached the chip, and is taken again by the next resend: a lamp still to light follows the MP's order once
// the line is idle, and a line that may still show one goes again whole.
Result VXT_ALM_WML_Activation_Set(HwPort port, bool on) {
  const ChipLock chip(port.slot());
  LineCache& line = channel(port).line;
  if (channel(port).watch.holds_line()) return Result::ok;
  const Result result = on ? light(chip, port) : put_out(chip, port);
  const bool no_room = result == Result::inbox_full || result == Result::write_failed;
  if (no_room && !link_has_failed(port.slot())) (on ? line.orders_due : line.resend_due) = true;
  return result;
}

Result forget_lamp(const ChipLock& chip, HwPort port) {
  LineCache& line = channel(port).line;
  if (!line.command.has(LineCommand::lamp)) return Result::ok;
  if (channel(port).lamp_saved) {
    if (const Result result = send_configs(chip, port, line.basic_config, line.ring_config); failed(result)) {
      return result;
    }
  }
  line.command.set(LineCommand::lamp, false);
  return Result::ok;
}

void restore_lamp(HwPort port) {
  if (wants_lamp(port)) VXT_ALM_WML_Activation_Set(port, true);
}

void restore_lamp_when_idle(HwPort port) {
  if (wants_lamp(port)) channel(port).lamp_change = true;
}

void VXT_PRS_MWI_CONTROL() {
  const auto mode = vxt_prs_mwi_counter.tick(vxt_mwi);
  if (!mode) return;
  for (const Slot slot : all_slots) {
    if (!is_up(slot)) continue;
    for (const HwPort port : channels_of(slot)) {
      const port_rec& station = porttb[port];
      if (!station.mwi_state.has(mwi::waiting) || is_ringing(station) || is_off_hook(station)) continue;
      // Either polarity is a feed, and would end an open loop that the MP ordered.
      if (has_loop_open(station)) continue;
      report_failure(VXT_LL_ALM_Line_Mode_Set(port, *mode), line_mode_failure, port);
    }
  }
}

}  // namespace sp::vxt
