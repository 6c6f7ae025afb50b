// What the chip finds on its lines. Digits go straight to the MP; the rest is left in the records, for the
// state machine and the supervision.
#include "sp_app/core/line_reports.h"
#include "sp_app/sli_service/station_record.h"
#include "sp_app/sli_service/vinetic/events.h"
#include "sp_app/sli_service/vinetic/host.h"
#include "sp_app/sli_service/vinetic/lamp.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/supervision.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

enum LineEvent : uint8_t { line_status = 0, hook = 2 };
enum SignallingEvent : uint8_t { dtmf = 0, of_no_interest = 3 };

// Values 0 to 9 are the dialled digit itself, so they need no names of their own; only the highest
// is named, as the bound that serve_hook tests.
enum class Hook : uint8_t { last_digit = 9, off_hook = 10, on_hook = 11, flash = 12, single_pulse = 13 };

enum class LineStatus : uint8_t {
  overtemperature = 0,
  ground_key_high = 3,
  ground_key_low = 4,
  mode_report = 5,
  one_shot_done = 8,
  ground_key_high_end = 12,
  ground_key_low_end = 13,
  overtemperature_end = 14,
};

constexpr Field sub_code{1, 3, 0};
constexpr Field reported_mode{1, 11, 8};
constexpr Field tone_digit{1, 3, 0};
constexpr Field tone_is_valid{1, 4};

// A mode report with this value says that the line is still changing. It is never copied into the
// cache; it only makes note_mode wait for the next report.
constexpr uint8_t mode_in_transit = 6;
constexpr uint8_t ground_key_seconds = 2;
enum DialledBy : uint8_t { tones = 0, pulses = 1 };

// On a hybrid, the ports behind the eighth belong to digital phones.
bool is_served(const Event& event) {
  const Slot slot = event.port.slot();
  // Both event servers pass this test before they touch a record, so a report from a card that is
  // not configured, or from a port outside channels_of, changes nothing.
  return vxt_chipinfo[slot].status.has(chip_status::configured) && channels_of(slot).contains(event.port);
}

// The chip has made the line active by itself.
void vxt_hof_flag_set(HwPort port) {
  const ChipLock chip(port.slot());
  confirm_off_hook(porttb[port]);
  // Only the cache changes and nothing is sent. With the old feed left in it, a resend would take
  // the lifted line back to standby, and change_mode would judge the next mode from the wrong
  // feed. The lock keeps this from falling into another thread's exchange.
  channel(port).line.command.set_feed(Feed::active);
  // switch_discriminator starts this timer when it enables the discriminator, to find a loop that
  // is already closed. The lift has now been told, so the search ends.
  channel(port).watch.closed_loop_timer = 0;
}

void vxt_hon_flag_set(HwPort port) {
  LineWatch& watch = channel(port).watch;
  watch.longloop_pending = false;
  watch.longloop_count = watch.longloop_timer = 0;
}

void serve_hook(HwPort port, Hook change) {
  switch (change) {
    case Hook::off_hook:
      // A lift ends a caller ID that is still being sent, before serve_off_hook sets the cached
      // feed to active.
      if (channel(port).cid_sending) channel(port).drop_caller_id();
      return serve_off_hook(port);
    case Hook::on_hook:
      // The hang-up is only flagged here, and the cached feed stays as it is; the line goes back
      // to standby by a later command.
      porttb[port].hook_events.set(hook_event::on_hook);
      restore_lamp(port);
      print_digit_trace(port);
      return vxt_hon_flag_set(port);
    case Hook::flash: return porttb[port].hook_events.set(hook_event::flash);
    // A lone pulse has its own code, 13, and not the digit code 1, so it is turned into the digit
    // here.
    case Hook::single_pulse: return dgt_msg(port, 1, pulses);
    default:
      // The four-bit field can also hold 14 and 15, which are dropped here. A code of 7 goes to
      // the MP as the digit 7, marked as pulses.
      if (change <= Hook::last_digit) dgt_msg(port, os::raw(change), pulses);
  }
}

// The member pointer picks the flag, so one body serves both ground keys. They share one timer and
// one count: a second key that begins while the first is down sets the timer to 2 again and adds
// to the count.
void begin_ground_key(HwPort port, bool LineWatch::*key, const char* text) {
  print_channel(text, port);
  LineWatch& watch = channel(port).watch;
  watch.gk_timer = ground_key_seconds;
  watch.*key = true;
  ++watch.gk_count;
}

void end_ground_key(HwPort port, bool LineWatch::*key, const char* text) {
  print_channel(text, port);
  LineWatch& watch = channel(port).watch;
  watch.*key = false;
  // The line is set by its orders only once the watch no longer counts as grounded. follow_orders
  // takes the chip lock itself, and does nothing if the supervision still holds the line for
  // another reason.
  if (watch.grounded()) return;
  report_failure(follow_orders(port), "\r\n[VXT] SLOT:0x%02X CH:0x%02X Line Setting Error.", port);
}

// Only the mode that ends a transit is news.
void note_mode(HwPort port, uint8_t mode) {
  const ChipLock chip(port.slot());
  LineCache& line = channel(port).line;
  // Reports of 6 and then 2 store 2 in both fields: the 6 makes the report due, and the 2 is
  // copied and ends the wait. A 2 with no 6 before it leaves the cache alone.
  if (mode != mode_in_transit && line.mode_report_due) {
    line.command.set(LineCommand::reported_mode, mode);
    line.command.set(LineCommand::mode, mode);
  }
  line.mode_report_due = mode == mode_in_transit;
}

void end_one_shot(HwPort port) {
  const ChipLock chip(port.slot());
  // send_line repeats the cached command as it stands, so a bit left set here would ask for the
  // one-shot again with the next resend.
  channel(port).line.command.set(LineCommand::one_shot, false);
}

// For heat we go by the supervision's own measurement.
void serve_line_status(const Event& event) {
  using enum LineStatus;
  const HwPort port = event.port;
  // Codes without a name in the enum match no case and are ignored.
  switch (static_cast<LineStatus>(event.get(sub_code))) {
    case overtemperature: return print_channel("\r\nVXT SLOT 0x%02X PORT 0x%02X OVERTEMP!", port);
    case overtemperature_end: return print_channel("\r\nVXT SLOT 0x%02X PORT 0x%02X OVERTEMP_END!", port);
    case ground_key_high:
      return begin_ground_key(port, &LineWatch::gk_high, "\r\nVXT SLOT 0x%02X PORT 0x%02X GK_HIGH!");
    case ground_key_low:
      return begin_ground_key(port, &LineWatch::gk_low, "\r\nVXT SLOT 0x%02X PORT 0x%02X GK_LOW!");
    case ground_key_high_end:
      return end_ground_key(port, &LineWatch::gk_high, "\r\nVXT SLOT 0x%02X PORT 0x%02X GK_HIGH_END!");
    case ground_key_low_end:
      return end_ground_key(port, &LineWatch::gk_low, "\r\nVXT SLOT 0x%02X PORT 0x%02X GK_LOW_END!");
    case mode_report: return note_mode(port, event.get(reported_mode));
    case one_shot_done: return end_one_shot(port);
  }
}

}  // namespace

void serve_off_hook(HwPort port) {
  // The on-hook branch of serve_hook prints the trace, so it starts afresh with each lift and
  // holds the digits of one call.
  restart_digit_trace(port);
  vxt_hof_flag_set(port);
  start_long_loop_check(port);
}

void VXT_EvtAlmServe(const Event& event) {
  // Hook changes and line states are both read from the payload, so an event with less than one
  // word of it is dropped before either is looked at.
  if (!is_served(event) || event.payload.size() < word_size) return;
  if (event.code == hook) serve_hook(event.port, static_cast<Hook>(event.get(sub_code)));
  if (event.code == line_status) serve_line_status(event);
}

void VXT_EvtSigServe(const Event& event) {
  if (!is_served(event) || event.code == of_no_interest) return;
  if (event.code != dtmf) return print_channel("\r\nSLOT0x%02X Ch0x%02X Not defined SIG Event", event.port);
  // The digit lies in bits 0 to 3 and its validity in bit 4: 0x15 is a valid 5, while 0x05 is
  // dropped without a message.
  if (!event.get(tone_is_valid)) return;
  MFCdgt_msg(system_port(event.port), event.get(tone_digit), tones);
  trace_digit(event.port, event.get(tone_digit));
}

}  // namespace sp::vxt
