#include "sp_app/relay/t1_events.h"

#include "sp_app/core/alarms.h"
#include "sp_app/core/line_reports.h"
#include "sp_app/core/system_reports.h"
#include "sp_app/relay/relay_queue.h"
#include "sp_app/relay/t1_commands.h"

namespace sp {
namespace {

enum class Event : uint8_t {
  off_hook = 1,
  on_hook = 2,
  digit = 4,
  answer = 5,
  no_ring = 6,
  loop = 7,
  released = 11,
  flash_end = 12,
  restart = 13,
  pri_restart = 14,
  wink = 25,
  ram_test = 34,
  framer_test = 40,
  digits_sent = 48,
  loop_test = 50,
  card_version = 61,
  second_ram_test = 64,
  first_alarm = 65,
  last_alarm = 72,
  alive = 73,
  hardware_version = 82,
};

struct t1_event_rec {
  Event code;
  uint8_t arg1;
  uint8_t data;
  uint8_t channel;
  uint8_t arg4;
  uint8_t arg5;
  uint8_t arg6;
  uint8_t arg7;
};

// The port kind by which the MP knows a CAS trunk.
constexpr uint8_t cas_trunk = '+';

t1_event_rec read_event(const CardMessage& message, size_t at) {
  const auto next = [&] { return message.read(at++); };
  return {Event{next()}, next(), next(), next(), next(), next(), next(), next()};
}

void report_card_version(Slot slot, const t1_event_rec& event) {
  std::array<uint8_t, 7> CARD_VERSION{1,          event.arg5,    event.arg6, event.arg7,
                                      event.data, event.channel, event.arg4};
  CARDvermsg(SLOT2HNO[slot], CARD_VERSION);
}

// The second span has no hardware ports, so the reports are addressed by system port.
void report(Slot slot, const t1_event_rec& event) {
  const LocalPort local = SLOT2SNO[slot] + event.channel;
  const SystemPort port = system_port(local);
  switch (event.code) {
    case Event::off_hook: return CALL_msg(local, ReportId::off_hook, cas_trunk);
    case Event::on_hook: return CALL_msg(local, ReportId::on_hook, cas_trunk);
    case Event::digit: return CALL_msg(local, ReportId::digit, event.data, 1);
    case Event::answer: return CALL_msg(local, ReportId::answer);
    case Event::no_ring: return CALL_msg(local, ReportId::no_ring, cas_trunk);
    case Event::loop: return CALL_msg(local, ReportId::loop, event.data);
    case Event::released: return CALL_msg(local, ReportId::released, cas_trunk);
    case Event::wink: return CALL_msg(local, ReportId::wink, cas_trunk);
    case Event::flash_end: return TASK_msg(port, Task{event.arg1}, ReportId::flash_end, event.data);
    case Event::digits_sent: return dgtend_msg(local, event.arg4);
    case Event::restart: return T1rst_msg2(local);
    case Event::pri_restart: return T1_PRIrst_msg2(local, event.data);
    case Event::ram_test:
    case Event::second_ram_test: return t1pri_ram_test_msg(port, event.data);
    case Event::framer_test: return t1pri_falc_test_msg(port, event.data);
    case Event::loop_test: return TASK_msg(port, Task::diagnostics, ReportId::loop_test, event.data);
    case Event::hardware_version:
      return ROVAD2_HW_ver_msg(port, ReportId::span_hardware, event.data, event.channel);
    case Event::alive:
      if (event.arg1 == CardMessage::link_id && event.data == 'U') ipc_db[slot] = true;
      return;
    default:
      if (event.code >= Event::first_alarm && event.code <= Event::last_alarm) {
        t1_alarm_status_msg(port, os::raw(event.code), event.data);
      }
  }
}

// The version event uses the channel's byte for data.
void convert(Slot slot, const t1_event_rec& event, unsigned channels) {
  if (event.code == Event::card_version) return report_card_version(slot, event);
  if (event.channel < channels) report(slot, event);
}

}  // namespace

void take_t1_event(const CardMessage& event) { convert(event.slot, read_event(event, 0), channels_per_span); }

void ROVAD2_T1E1_SRV(const CardMessage& message) {
  constexpr size_t event_at = 12;
  const t1_event_rec event = read_event(message, event_at);
  if (CUR_LPNO == 0 || event.channel < channels_per_span) convert(message.slot, event, 2 * channels_per_span);
}

}  // namespace sp
