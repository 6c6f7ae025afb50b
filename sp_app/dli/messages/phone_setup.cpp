// The MP's set-up downloads: many small settings, packed into few commands.
#include "sp_app/core/station_timings.h"
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/display_commands.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {
namespace {

using namespace phone_command;

// A parameter names one of 16 fields and gives it three bits. A wide value takes the next field's codes too.
constexpr uint8_t field(unsigned number, uint8_t value) { return 0x80 + 8 * number + (value & 0x07); }
constexpr uint8_t wide_field(unsigned number, uint8_t value) { return 0x80 + 8 * number + (value & 0x0F); }

// Fields 0 and 7 have outgrown their three bits; their higher values have a command of their own.
constexpr uint8_t highest_field_value = 7;

dgp_cmd_entry field_0(uint8_t value) {
  return {value > highest_field_value ? field_0_extension : setting_fields, {field(0, value)}};
}

dgp_cmd_entry high_field_7(uint8_t value) { return {field_7_extension, {field(0, value & 0x03)}}; }

dgp_cmd_entry entry_8b(uint8_t value) { return {setting_8b, {wide_field(2, value)}}; }
dgp_cmd_entry entry_a0(uint8_t value) { return {setting_a0, {field(0, value)}}; }

std::optional<dgp_cmd_entry> single_setting(uint8_t selector, uint8_t value) {
  const auto one = [](uint8_t parameter) { return dgp_cmd_entry(setting_fields, {parameter}); };
  switch (selector) {
    case 0: return one(field(3, value));
    case 1: return field_0(value);
    case 2: return one(wide_field(8, value));
    case 3: return entry_8b(value);
    case 4: return one(field(1, value));
    case 5: return one(field(2, value));
    case 6: return value > highest_field_value ? high_field_7(value) : one(field(7, value));
    case 13: return entry_a0(value);
    default: return selector < 13 ? std::optional(one(field(selector + 3, value))) : std::nullopt;
  }
}

// The code of a fixed command, so that several can share an entry.
uint8_t code_of(const FixedCommand& command, size_t index = 0) { return command.entry.bytes[1 + index]; }

void queue_formats(dgp_cmd_queue_rec& queue, uint8_t clock, uint8_t date) {
  static constexpr FixedCommand dates[] = {date_kor_up_msg, date_kor_lo_msg, date_usa_up_msg,
                                           date_usa_lo_msg};
  const FixedCommand& order = dates[date % std::size(dates)];
  queue.append({phone_command::display_mode,
                {code_of(clock & 1 ? clkmd_24_msg : clkmd_12_msg), code_of(order), code_of(order, 1)}});
}

void queue_switches(dgp_cmd_queue_rec& queue, const mid_msg_rec& msg) {
  const auto choose = [&](size_t at, uint8_t even, uint8_t odd) { return msg.data(at) & 1 ? odd : even; };
  queue.append({control,
                {choose(16, 0x9F, 0xA0), choose(17, code_of(ktone_off_msg), code_of(ktone_on_msg)),
                 choose(20, 0x9C, 0x9B), choose(21, code_of(hdset_off_msg), code_of(hdset_on_msg))}});
}

// The message holds the fields in order, but for field 9, which is the upper half of field 8.
void queue_fields(dgp_cmd_queue_rec& queue, const mid_msg_rec& msg) {
  const auto value = [&](unsigned number) { return msg.data(number < 9 ? number : number - 1); };
  const auto f = [&](unsigned number) { return field(number, value(number)); };

  queue.append({setting_fields, {f(0), f(1), f(2), f(3), f(4), f(5)}});
  queue.append(field_0(value(0)));
  queue.append({setting_fields, {f(6), f(13), wide_field(8, value(8)), f(10), f(11), f(12)}});
  if (os::low_nibble(value(7)) <= highest_field_value) {
    queue.append({setting_fields, {f(14), f(15), f(7)}});
  } else {
    queue.append({setting_fields, {f(14), f(15)}});
    queue.append(high_field_7(value(7)));
  }
}

void queue_cadences(dgp_cmd_queue_rec& queue) {
  uint8_t number = 0;
  for (const RingCadence& times : AIM_ringtm) {
    queue.append({ring_cadence, {number++, times[0], times[1], times[2], times[3]}});
  }
}

// In three forms: two with halved times, and one with the top bit of each time in a byte of its own.
void queue_hook_timing(dgp_cmd_queue_rec& queue) {
  const auto half = [](uint8_t time) { return os::low_byte(time / 2); };
  const auto top_bit = [](uint8_t time) { return os::low_byte(time >> 7); };
  queue.append({hook_timing, {HOFTM_AIM, half(HONTM), half(HKSTM)}});
  queue.append({hook_timing, {HOFTM_AIM, half(HONTM), half(HKSTM), half(HKFTM)}});
  queue.append({hook_confirmation, {top_bit(HOFTM_AIM), HOFTM_AIM, top_bit(HONTM), HONTM}});
  queue.append({hook_limits, {top_bit(HKSTM), HKSTM, top_bit(HKFTM), HKFTM}});
}

}  // namespace

// 19/0: the full set-up.
void mid_19_subid_0(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 22);
  if (!station) return;
  dgp_cmd_queue_rec& queue = EtcTb[*station];
  queue_formats(queue, msg.data(18), msg.data(19));
  queue_switches(queue, msg);
  queue_fields(queue, msg);
  queue.append(entry_8b(msg.data(15)));
}

void mid_19_subid_1(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 2);
  if (!station) return;
  dgp_cmd_queue_rec& queue = EtcTb[*station];
  queue.append({position_setting, {narrow_position_byte(msg.data(0)), wide_field(8, msg.data(3))}});
  queue.append(entry_a0(msg.data(1)));
  queue.append({setting_a6, {msg.data(2)}});
  queue.append({setting_b1, msg.data_from(4, 2)});
}

void mid_19_subid_2(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 2);
  if (!station) return;
  const auto f = [&](unsigned number, size_t at) { return field(number, msg.data(at)); };
  EtcTb[*station].append({second_fields, {f(0, 0), wide_field(2, msg.data(1)), f(4, 2), f(5, 3)}});
  EtcTb[*station].append({second_fields, {f(6, 4), f(7, 5), f(8, 6), f(9, 7)}});
}

// 15/0: one setting.
void mid_15_subid_0(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg);
  if (!station) return;
  const uint8_t mode = msg.data(2) == 1 ? 0x8C : 0x8D;
  EtcTb[*station].append({phone_command::display_mode, {mode}});
  if (const auto entry = single_setting(msg.data(0), msg.data(1))) EtcTb[*station].append(*entry);
}

// 1B/0: ring cadences and hook timing.
void mid_1B_subid_0(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 1);
  if (!station) return;
  if (msg.data(0) == 1) queue_cadences(EtcTb[*station]);
  if (msg.data(1) == 1) queue_hook_timing(EtcTb[*station]);
}

// 27/0: one of 19 values. The phone has the MP's first between its tenth and eleventh.
void mid_27_subid_0(const mid_msg_rec& msg) {
  constexpr uint8_t values = 19;
  const auto station = addressed_phone(msg);
  const uint8_t value = msg.data(1);
  if (!station || value >= values) return;
  const uint8_t code = 0x80 + (value == 0 ? 10 : value <= 10 ? value - 1 : value);
  EtcTb[*station].append({field_0_extension, {code}});
}

}  // namespace sp
