// Decodes a link's events: learns what its terminals are, reports them up and down, and passes their keys on.
#include "sp_app/core/port_maps.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/events/keys.h"
#include "sp_app/dli/events/terminal_reports.h"
#include "sp_app/dli/link/frames.h"
#include "sp_app/dli/link/link_layer.h"
#include "sp_app/dli/phone_commands.h"

namespace sp {
namespace {

enum class EventClass : uint8_t {
  announce,
  key,
  control,
  status,
  unused,
  version,
  long_key_start,
  long_key_held
};
enum class StatusGroup : uint8_t { repeated, type, unused, removal };  // bits 5 and 6 of a status

constexpr uint8_t announces_removal = 0x40;
constexpr uint8_t first_announced_type = '0';
constexpr uint8_t repeats_to_believe = 2;
constexpr uint8_t type_announcements_to_believe = 3;
constexpr uint8_t longest_silence = 50;  // 100 ms ticks

// The terminal that an event came from.
struct Sender {
  Link link;
  unsigned device_number;
  Terminal terminal = terminal_of(link, device_number);
  dli_link_rec& record = lTb[link];
  DeviceRecord& device = record.devices[device_number];

  bool is_up() const { return DL3STS[terminal] == TerminalState::up; }
};

bool is_repeated(const Sender& from, uint8_t value) {
  DeviceRecord& device = from.device;
  if (value != device.last_value) {
    device.last_value = value;
    device.repeats = 0;
    ++dli_error[from.terminal.value].wrong_phone_id;
    return false;
  }
  device.repeats = (device.repeats + 1) % repeats_to_believe;
  return device.repeats == 0;
}

void report_up(const Sender& from) {
  DGP_up_msg(from.terminal, from.device.type);
  DL3STS[from.terminal] = TerminalState::up;
}

// A voice-mail terminal is asked only when the delay has run out.
void welcome(const Sender& from) {
  report_up(from);
  if (from.device.type != TerminalType::voice_mail_terminal) dgp_ver_request(from.terminal);
  from.device.version_delay = version_request_delay;
  from.device.version_requests = version_request_count;
}

// True when the terminal is new, or had been silent for too long.
bool mark_alive(const Sender& from) {
  timer_100ms_b.start(porttb[port_of(from.link)]);
  return from.record.flags.take(link_flag::not_alive) || !from.is_up();
}

// The first device of a line goes only with its link.
void take_removal(const Sender& from) {
  if (from.device_number == 0) return;
  from.device.type = TerminalType::none;
  if (from.is_up()) DGP_down_msg(from.terminal);
  DL3STS[from.terminal] = TerminalState::absent;
  drop_string(station_of(from.terminal));
}

void take_announce(const Sender& from, uint8_t value) {
  if (value & announces_removal) return take_removal(from);
  const TerminalType type{os::low_byte(first_announced_type + value)};
  if (!is_repeated(from, os::raw(type))) return;
  from.device.type = type;
  if (is_announcing_phone(type) && mark_alive(from)) welcome(from);
}

void take_type_announcement(const Sender& from, TerminalType type) {
  from.device.type = type;
  if (++from.record.type_announcements < type_announcements_to_believe) return;
  from.record.type_announcements = 0;
  if (!from.is_up()) welcome(from);
}

// A phone that named no capability has no module. One that only fell silent has lost its capability too,
// but the MP keeps the module that it was told of until the phone says otherwise.
void assume_no_module(dli_link_rec& record) {
  record.cti = CtiState::down;
  if (record.cti_reported != CtiState::up) record.cti_reported = CtiState::down;
}

// Tells the terminal whether it is on a line for two whose first terminal is a voice-mail one.
void SetVMS_msg(const Sender& from) {
  const bool voice_mail_line =
      has_two_terminals(from.link) && from.record.devices[0].type == TerminalType::voice_mail_terminal;
  EtcTb[station_of(from.terminal)].append({phone_command::voice_mail_start, {voice_mail_line}});
}

void take_type_status(const Sender& from, TerminalType type) {
  from.device.type = type;
  if (type == TerminalType::second_phone && from.device_number == 1) {
    if (!from.is_up()) report_up(from);
    return;
  }
  if (!from.record.capable) assume_no_module(from.record);
  if (mark_alive(from)) {
    if (type == TerminalType::large_display)
      from.record.takes_long_frames = from.record.sends_long_frames = true;
    welcome(from);
  }
  if (type == TerminalType::voice_mail_terminal) SetVMS_msg(from);
}

void take_repeated_status(const Sender& from, uint8_t value) {
  if (!is_repeated(from, value)) return;
  const CtiState cti{value};
  if (!is_one_of(cti, CtiState::down, CtiState::up)) return take_type_status(from, TerminalType{value});
  if (cti != from.record.cti_reported) CTIM_up_msg(from.terminal, cti);
  from.record.cti = from.record.cti_reported = cti;
}

void take_status(const Sender& from, uint8_t value) {
  switch (StatusGroup{os::low_byte(value >> 5)}) {
    case StatusGroup::repeated: return take_repeated_status(from, value);
    case StatusGroup::type: return take_type_announcement(from, TerminalType{value});
    case StatusGroup::removal: return take_removal(from);
    case StatusGroup::unused: return;
  }
}

void take_version(const Sender& from, uint8_t version) {
  ver_new_msg(from.terminal, version);
  from.device.version_delay = from.device.version_requests = 0;
}

void decode(Link link, LinkEvent event) {
  const bool from_second = event.control & frame::second_device;
  if (from_second && !has_two_terminals(link)) return;
  const Sender from{link, from_second};
  const HwPort station = station_of(from.terminal);
  const uint8_t value = frame::value_of(event.payload);

  switch (EventClass{frame::class_in(event.control)}) {
    case EventClass::announce: return take_announce(from, value);
    case EventClass::status: return take_status(from, value);
    case EventClass::version: return take_version(from, value);
    case EventClass::key: return report_key(station, from.device.type, value);
    case EventClass::control: return report_control(station, from.device.type, value);
    case EventClass::long_key_start: return LONG_KEY(station, from.device.type, value, LongKey::start);
    case EventClass::long_key_held: return LONG_KEY(station, from.device.type, value, LongKey::held);
    case EventClass::unused: ++dli_error[from.terminal.value].wrong_data; return;
  }
}

// The MP is not told; it hears of the terminal again when that has come back.
void supervise_life(Link link) {
  port_rec& port = porttb[port_of(link)];
  port.timer_run.set(timer_bit::tmr_100ms_b);
  if (port.tmr_100ms_b <= longest_silence) return;

  port.tmr_100ms_b = 0;
  lTb[link].flags.set(link_flag::not_alive);
  lTb[link].capable = false;
  drop_unfinished(link);
  const Terminal terminal = terminal_of(link);
  if (TRACE_DGP && DL3STS[terminal] == TerminalState::up)
    rtl_printf("\nDGP[%02X] not alive(STS : ITRF)", HNO2SNO[HwPort(terminal.value)].value);
}

}  // namespace

void DLI2MP(Link link) {
  while (const auto event = dgptb[link].pop()) decode(link, *event);
  // What came just before the link was lost is decoded only now; none of it may begin what comes once it is
  // back.
  if (lTb[link].state != LinkState::up) drop_unfinished(link);
  supervise_life(link);
}

}  // namespace sp
