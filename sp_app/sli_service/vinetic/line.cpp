#include "sp_app/sli_service/vinetic/line.h"

#include "sp_app/core/port_record.h"
#include "sp_app/core/station_timings.h"
#include "sp_app/sli_service/station_record.h"
#include "sp_app/sli_service/vinetic/lamp.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/signalling.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

constexpr uint8_t default_gain_level = 3;
constexpr unsigned milliseconds_per_tick = 10;
constexpr uint8_t seconds_to_find_closed_loop = 4;  // more than the longest HOFTM
constexpr int trunk_type = 3;
constexpr const char* discriminator_failure = "\r\nSLOT:0x%02X Ch:0x%02X Hook Discriminator Set Error.";

// The limits of the dial pulses, which the MP cannot change.
constexpr HookDiscriminator fixed_hook_times{0, 30 << 16, 80 << 16, 30 << 16 | 80, 0};

enum class Polarity : uint8_t { normal, reversed, kept };

constexpr uint16_t bit(Feed feed) { return 1 << os::raw(feed); }
constexpr uint16_t when_fed = bit(Feed::ringing) | bit(Feed::standby) | bit(Feed::active);
constexpr uint16_t when_fed_or_disabled = when_fed | bit(Feed::disabled);
constexpr uint16_t when_quiet =
    bit(Feed::disabled) | bit(Feed::standby) | bit(Feed::active) | bit(Feed::special);
constexpr uint16_t always = 0xFFFF;

struct Transition {
  LineMode mode;
  uint16_t allowed;
  Feed feed;
  Polarity polarity;
};

constexpr Transition transitions[] = {
    {LineMode::active, when_fed, Feed::active, Polarity::normal},
    {LineMode::active_b, when_fed, Feed::active, Polarity::normal},
    {LineMode::active_c, when_fed, Feed::active, Polarity::normal},
    {LineMode::active_d, when_fed, Feed::active, Polarity::normal},
    {LineMode::active_same_polarity, when_fed, Feed::active, Polarity::kept},
    {LineMode::reversed, when_fed, Feed::active, Polarity::reversed},
    {LineMode::active_reversed, when_fed, Feed::active, Polarity::reversed},
    {LineMode::standby, when_fed_or_disabled, Feed::standby, Polarity::normal},
    {LineMode::standby_b, when_fed_or_disabled, Feed::standby, Polarity::normal},
    {LineMode::disabled, always, Feed::disabled, Polarity::normal},
    {LineMode::ring_burst, when_fed, Feed::ringing, Polarity::kept},
    {LineMode::special, when_quiet, Feed::special, Polarity::normal},
};

bool change_mode(LineCommand& command, LineMode mode) {
  for (const Transition& transition : transitions) {
    if (transition.mode != mode || !(transition.allowed & bit(command.feed()))) continue;
    command.set_feed(transition.feed);
    if (transition.polarity != Polarity::kept) {
      command.set(LineCommand::reversed, transition.polarity == Polarity::reversed);
    }
    return true;
  }
  return false;
}

HookDiscriminator with_current_times(HookDiscriminator discriminator) {
  discriminator.set(HookDiscriminator::longest_dial_break, HKSTM * milliseconds_per_tick);
  discriminator.set(HookDiscriminator::flash_limit, HKFTM * milliseconds_per_tick);
  discriminator.set(HookDiscriminator::off_hook_time, HOFTM * milliseconds_per_tick);
  discriminator.set(HookDiscriminator::on_hook_time, HONTM * milliseconds_per_tick);
  return discriminator;
}

// An exchange that fails on a sound link has not reached the chip. One that fails on a broken link may
// well have, and the card's recovery is left to the link check.
bool refused(HwPort port, Result result) { return failed(result) && !link_has_failed(port.slot()); }

Result switch_discriminator(const ChipLock& chip, HwPort port, bool on) {
  LineCache& line = channel(port).line;
  line.discriminator.set(HookDiscriminator::enabled, on);
  channel(port).watch.closed_loop_timer = on ? seconds_to_find_closed_loop : 0;
  const Result result = send(chip, port, line.discriminator);
  line.discriminator_due = refused(port, result);
  return result;
}

Result send_feed(const ChipLock& chip, HwPort port, Feed feed) {
  LineCommand& command = channel(port).line.command;
  command.set_feed(feed);
  return send(chip, port, command);
}

// A refused exchange may leave the chip without the discriminator's enable bit that the cache holds, and a
// line without it never tells of a lift. So a refused discriminator goes again with the next mode, and a line
// that the chip refused goes again whole. A refused disable is not finished later: the supervision that
// ordered it counts it as not done.
Result send_line(const ChipLock& chip, HwPort port) {
  LineCache& line = channel(port).line;
  Result result = Result::ok;
  if (line.command.feed() == Feed::disabled) {
    result = send(chip, port, line.command);
    if (!failed(result)) result = switch_discriminator(chip, port, false);
  } else {
    // One whose stop the chip refused still runs, and only a new start tells of a closed loop.
    const bool enabled_in_cache = line.discriminator.has(HookDiscriminator::enabled);
    if (line.discriminator_due && !enabled_in_cache) result = switch_discriminator(chip, port, false);
    if (!failed(result) && (line.discriminator_due || !enabled_in_cache)) {
      result = switch_discriminator(chip, port, true);
    }
    if (!failed(result)) result = send(chip, port, line.command);
  }
  line.resend_due = refused(port, result) && line.command.feed() != Feed::disabled;
  return result;
}

// A loop that the MP has opened stays open through a reload, until its time is up.
Result start_line(HwPort port) {
  const ChipLock chip(port.slot());
  LineCache& line = channel(port).line;
  const bool open = has_loop_open(porttb[port]);
  if (const Result result = send_feed(chip, port, open ? Feed::disabled : Feed::standby); failed(result)) {
    return result;
  }
  line.option.set(LineOption::enabled, false);
  send(chip, port, line.option);
  line.discriminator = with_current_times(fixed_hook_times);
  return report_failure(switch_discriminator(chip, port, !open), discriminator_failure, port);
}

Result set_line_mode(const ChipLock& chip, HwPort port, LineMode mode) {
  LineCommand& command = channel(port).line.command;
  command.set(LineCommand::one_shot, false);
  if (!change_mode(command, mode)) return Result::mode_not_allowed;
  return send_line(chip, port);
}

// A ringing line is the ring service's, as long as it is fed and shows no lamp, which would show in place of
// the ringing: the MP put it out with its ring order, which a hold may have kept from the chip.
bool is_set_for(const port_rec& station, const LineCommand& command, LineMode mode) {
  const Feed feed = command.feed();
  const bool rings = is_in(station, StationState::ringing) && !command.has(LineCommand::lamp);
  switch (mode) {
    case LineMode::disabled: return feed == Feed::disabled;
    case LineMode::standby: return feed == Feed::standby || (feed != Feed::disabled && rings);
    default:
      return feed == Feed::active && command.has(LineCommand::reversed) == (mode == LineMode::reversed);
  }
}

// The MP's reversal lasts as long as the call, and no command would set it again. A disabled line goes to
// standby first. A lamp that the line does not show, or that a change of the line puts out, leaves the cache,
// or it would show in place of the ringing; a message that waits lights it again once the line is idle. A
// step that the chip refuses is taken again whole by the next resend.
Result follow(const ChipLock& chip, HwPort port) {
  LineCache& line = channel(port).line;
  if (channel(port).watch.holds_line()) return Result::ok;
  const port_rec& station = porttb[port];
  bool& reversed = memory(port).reversed;
  reversed = reversed && is_in(station, StationState::busy);

  const LineMode wanted = has_loop_open(station)  ? LineMode::disabled
                          : !is_off_hook(station) ? LineMode::standby
                          : reversed              ? LineMode::reversed
                                                  : LineMode::active;
  const bool is_set = is_set_for(station, line.command, wanted);
  Result result = Result::ok;
  if (!is_set || line.command.feed() != Feed::ringing) result = forget_lamp(chip, port);
  if (!is_set && !failed(result)) {
    if (line.command.feed() == Feed::disabled && wanted != LineMode::standby) {
      result = set_line_mode(chip, port, LineMode::standby);
    }
    if (!failed(result)) result = set_line_mode(chip, port, wanted);
  }
  line.orders_due = refused(port, result);
  if (wanted == LineMode::standby) restore_lamp_when_idle(port);
  return result;
}

}  // namespace

// The lamp timing has come with the coefficients.
void VXT_ALM_ChInit(Slot slot) {
  const GainTable& levels = *VXT_GAIN_MAPPING_TABLE;
  for (const HwPort port : channels_of(slot)) {
    uint8_t& level = porttb[port].port_attr;
    if (level >= levels.size()) level = default_gain_level;
    LineCache& line = channel(port).line;
    line = {.lamp_timing = line.lamp_timing, .gain = levels[level], .kind = LineKind::station};
  }
}

void VXT_SDD_ChInit(Slot slot) {
  for (const HwPort port : channels_of(slot)) channel(port).sdd = {};
}

Result VXT_ALM_LineInit(Slot slot) {
  return for_each_fitted(slot, [](HwPort port) {
    if (const Result result = start_line(port); failed(result)) return result;
    VXT_SIG_DTMFR_CTRL(port, true);
    VXT_ALM_TxRxGain_Set(port, channel(port).line.gain);
    return Result::ok;
  });
}

// The record keeps the new mode even if the chip does not get it. A line that is disabled keeps the polarity
// of its call in memory, for when it is fed again.
Result VXT_LL_ALM_Line_Mode_Set(HwPort port, LineMode mode) {
  const ChipLock chip(port.slot());
  if (channel(port).watch.holds_line()) return Result::ok;
  const Result result = set_line_mode(chip, port, mode);
  if (result != Result::mode_not_allowed && mode != LineMode::disabled) {
    memory(port).reversed = channel(port).line.command.has(LineCommand::reversed);
  }
  return result;
}

Result follow_orders(HwPort port) { return follow(ChipLock(port.slot()), port); }

// The flag is read first without the lock, so that lines with nothing to send again never wait for the chip.
Result resend_line(HwPort port) {
  const LineCache& line = channel(port).line;
  if (!line.resend_due && !line.orders_due) return Result::ok;
  const ChipLock chip(port.slot());
  if (channel(port).watch.holds_line()) return Result::ok;
  const Result result = line.resend_due ? send_line(chip, port) : Result::ok;
  return failed(result) || !line.orders_due ? result : follow(chip, port);
}

Result VXT_LL_ALM_Line_Type_Set(HwPort port, int type) {
  const ChipLock chip(port.slot());
  LineCache& line = channel(port).line;
  line.command.set(LineCommand::one_shot, false);
  if (type < 0 || type > trunk_type) return Result::bad_line_type;

  const LineKind kind = type == trunk_type ? LineKind::trunk : LineKind::station;
  if (kind == line.kind) return Result::ok;
  line.kind = kind;
  const Result result = send_feed(chip, port, Feed::disabled);
  return kind == LineKind::trunk ? send_feed(chip, port, Feed::trunk) : result;
}

// The chip takes new times only as the discriminator starts.
void follow_hook_times(HwPort port) {
  HookDiscriminator& discriminator = channel(port).line.discriminator;
  if (discriminator.words == with_current_times(discriminator).words) return;

  const ChipLock chip(port.slot());
  const bool enabled = discriminator.has(HookDiscriminator::enabled);
  if (enabled) report_failure(switch_discriminator(chip, port, false), discriminator_failure, port);
  discriminator = with_current_times(discriminator);
  if (!enabled) return;
  const Result result = report_failure(switch_discriminator(chip, port, true), discriminator_failure, port);
  if (refused(port, result)) channel(port).line.resend_due = true;
}

}  // namespace sp::vxt
