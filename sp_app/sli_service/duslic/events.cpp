// The event service. It runs in the receive interrupt, so it only raises flags for the periodic jobs; caller
// ID alone is fed from here.
#include "sp_app/sli_service/duslic/events.h"

#include "sp_app/core/port_record.h"
#include "sp_app/sli_service/duslic/cid_sender.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"
#include "sp_app/sli_service/duslic/supervision.h"

namespace sp {
namespace {

using namespace dxt;

// In Register::interrupt_status.
constexpr uint16_t mailbox_error = 0x0001;
constexpr uint16_t events_waiting = 0xC000;

struct MailboxError {
  uint16_t bit;
  const char* text;
};

constexpr MailboxError mailbox_errors[] = {
    {0x0800, "\r\n[DXT EVENT] SLOT:%02X, LOC:%02X CHIP:%02X  Event Mailbox Out Underflow."},
    {0x0002, "\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X  Event Mailbox Out Overflow."},
    {0x0200, "\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X  Command Mailbox Out Underflow."},
    {0x0001, "\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X  Command Mailbox Out Overflow."},
    {0x0100, "\r\n[DXT EVENT] SLOT:%02X LOC:%02X  CHIP:%02X  Command Mailbox In Overflow."},
};

enum class EventClass : uint8_t { line = 1, system = 2, gpio = 3, tone = 4, dtmf = 5 };

namespace line_event {
constexpr uint16_t on_hook = 0x0001;
constexpr uint16_t off_hook = 0x0002;
constexpr uint16_t ground_fault = 0x0020;
constexpr uint16_t over_current = 0x0040;
constexpr uint16_t thermal_fault = 0x0080;
constexpr uint16_t line_test = 0x0100;
constexpr uint16_t ground_key = 0x8000;
}  // namespace line_event

namespace system_event {
constexpr uint16_t clock_failure = 0x0001;
constexpr uint16_t command_error = 0x0002;
constexpr uint16_t ready = 0x0004;
}  // namespace system_event

namespace tone_event {
constexpr uint16_t CIS_BUF = 0x0001;
constexpr uint16_t CIS_REQ = 0x0002;
}  // namespace tone_event

constexpr uint8_t event_group = 7;
constexpr uint8_t usual_length = 4;
constexpr uint8_t Sys_Event_LENGTH_READ_UP_0 = 4;
constexpr uint8_t Sys_Event_LENGTH_READ_UP_1 = 6;
constexpr uint8_t Sys_Event_LENGTH_READ_CERR = 10;

// A message whose length is wrong is decoded all the same, from the words that were fetched.
class Event {
 public:
  explicit Event(ConstWords words) : words_(words) {}

  uint8_t group() const { return os::high_byte(words_[0]) & 0x1F; }
  uint8_t channel() const { return os::low_byte(words_[0]); }
  EventClass kind() const { return EventClass{os::high_byte(words_[1])}; }
  uint8_t length() const { return os::low_byte(words_[1]); }
  size_t size() const { return header_words + (length() + 1) / 2; }

  uint16_t payload(size_t n) const { return header_words + n < words_.size() ? words_[header_words + n] : 0; }
  bool has_flags() const { return header_words + flags_at < words_.size(); }
  uint16_t flags() const { return payload(flags_at); }
  bool has(uint16_t flag) const { return (flags() & flag) != 0; }

 private:
  static constexpr size_t flags_at = 1;

  ConstWords words_;
};

void announce(Chip chip, const char* text) {
  chip.print("\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X %s", text);
}

// The chip has changed the mode by itself.
void DXT_ALM_CorrectLinemodeCache(Line line, OpMode mode) { cache_of(line).dxt_opmode_cmd.set_mode(mode); }

void note_faults(Line line, const Event& event) {
  dxt_error_entry& errors = dxt_error_info[line.port()];
  if (event.has(line_event::thermal_fault)) {
    announce(line.chip(), "Thermal Fault.");
    DXT_ALM_CorrectLinemodeCache(line, OpMode::disabled);
    activity_of(line).thermal_fault = true;
    ++errors.thermal_faults;
  }
  if (event.has(line_event::over_current)) {
    announce(line.chip(), "Overcurrent.");
    ++errors.over_currents;
  }
  if (event.has(line_event::ground_fault)) {
    DXT_ALM_CorrectLinemodeCache(line, OpMode::disabled);
    announce(line.chip(), "Ground Fault.");
    ++errors.ground_faults;
  }
  if (event.has(line_event::ground_key)) {
    announce(line.chip(), "Ground Key.");
    ++errors.ground_keys;
  }
}

void note_off_hook(Line line) {
  LineActivity& activity = activity_of(line);
  porttb[line.port()].offhook = true;
  if (TRACE_DXT_INTERRUPT)
    line.print("\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X Offhook Detected. Ch:%02X\n");
  if (activity.cid_tx_active) DXT_CID_SH(line, CidEvent::off_hook);
  activity.fed_at_off_hook = cache_of(line).dxt_opmode_cmd.mode() != OpMode::disabled;
  activity.closed_unfed = !activity.fed_at_off_hook;
  DXT_ALM_CorrectLinemodeCache(line, OpMode::active);
  activity.pcm_switch_req = activity.pcm_on_req = true;
}

void note_on_hook(Line line) {
  LineActivity& activity = activity_of(line);
  porttb[line.port()].offhook = false;
  if (TRACE_DXT_INTERRUPT)
    line.print("\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X Onhook Detected. Ch:%02X\n");
  activity.dtmfr_switch_req = true;
  activity.dtmfr_on_req = false;
}

void irq_dxt_LineEvent(Line line, const Event& event) {
  note_faults(line, event);
  if (event.has(line_event::off_hook)) note_off_hook(line);
  if (event.has(line_event::on_hook)) note_on_hook(line);
  if (event.has(line_event::line_test)) {
    DXT_ALM_CorrectLinemodeCache(line, OpMode::disabled);
    if (TRACE_DXT_INTERRUPT) announce(line.chip(), "GR909 Indication.");
  }
}

void irq_dxt_ToneEvent(Line line, const Event& event) {
  const auto feed = [line](CidEvent cid_event, const char* name) {
    DXT_CID_SH(line, cid_event);
    if (TRACE_DXT_INTERRUPT) line.print("\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X, CH:%02X  %s.", name);
  };
  if (event.has(tone_event::CIS_REQ)) feed(CidEvent::data_wanted, "CIS_REQ");
  if (event.has(tone_event::CIS_BUF)) feed(CidEvent::buffer_empty, "CIS_BUF");
}

void irq_dxt_DtmfEvent(Line line, const Event& event) {
  if (!event.has_flags()) return;
  const uint8_t code = os::low_byte(event.flags());
  dxt_dtmf_buf[line.port()].push(code);
  if (TRACE_DXT_INTERRUPT) {
    line.chip().print("\r\n[DXT EVENT] SLOT:%02X LOC:%02X CHIP:%02X, PORT:%04X, DGT:%02X", line.port().value,
                      code);
  }
}

void note_ready(Chip chip) {
  if (dxt_dev[chip].dev_flags.started) {
    announce(chip, "Chip in in Fault State.");
    return request_recovery(chip);
  }
  dxt_dev[chip].dev_flags.started = true;
  if (TRACE_DXT_INTERRUPT) announce(chip, "Chip Startup Finished.");
}

void irq_dxt_SysEvent(Chip chip, const Event& event) {
  check(is_one_of(event.length(), Sys_Event_LENGTH_READ_UP_0, Sys_Event_LENGTH_READ_UP_1,
                  Sys_Event_LENGTH_READ_CERR),
        "(pEvent->LENGTH == Sys_Event_LENGTH_READ_UP_0) || (pEvent->LENGTH == Sys_Event_LENGTH_READ_UP_1) || "
        "(pEvent->LENGTH == Sys_Event_LENGTH_READ_CERR)");
  if (event.has(system_event::command_error)) {
    rtl_printf("\r\n[DXT CERR] %04X %04X %04X", event.payload(2), event.payload(3), event.payload(4));
    reset_inbox(chip);
    announce(chip, "Command Error.");
    await_inbox_reset(chip);
    for (const Line line : lines_of(chip)) ++dxt_error_info[line.port()].command_errors;
  }
  if (event.has(system_event::clock_failure)) {
    for (const Line line : lines_of(chip)) ++dxt_error_info[line.port()].clock_failures;
  }
  if (event.has(system_event::ready)) note_ready(chip);
}

void decode(Chip chip, const Event& event) {
  const auto for_its_line = [&](void (*decoder)(Line, const Event&)) {
    check(event.length() == usual_length, "pEvent->LENGTH == 0x04");
    if (check(event.channel() < channels_per_chip, "pEvent->CHAN <= 1"))
      decoder(Line(chip, event.channel()), event);
  };
  if (event.group() != event_group)
    chip.print("\r\nDXT slot:%02X loc:%02X chip:%02X this is not an event message.");

  switch (event.kind()) {
    case EventClass::line: return for_its_line(irq_dxt_LineEvent);
    case EventClass::system: return irq_dxt_SysEvent(chip, event);
    case EventClass::gpio: return;
    case EventClass::tone: return for_its_line(irq_dxt_ToneEvent);
    case EventClass::dtmf: return for_its_line(irq_dxt_DtmfEvent);
  }
  check(false, "FALSE");
}

void irq_dxt_HandleEventMbxIrq(Chip chip) {
  std::array<uint16_t, mailbox_words> buffer{};
  Words waiting = buffer;
  if (failed(irq_DXT_EvtRead(chip, waiting))) return;

  while (waiting.size() >= header_words) {
    const Event event(waiting);
    if (event.size() > waiting.size()) return;
    decode(chip, event);
    waiting = waiting.subspan(event.size());
  }
}

void acknowledge_mailbox_errors(Chip chip) {
  const uint16_t errors = irq_read_register(chip, Register::mailbox_errors);
  for (const MailboxError& error : mailbox_errors) {
    if (errors & error.bit) chip.print(error.text);
  }
  irq_write_register(chip, Register::mailbox_errors, errors);
}

}  // namespace

// A chip that has stopped answering is left to the check of every second.
void DXT_interrupt_routine(Module module, unsigned number) {
  const Chip chip(module, number);
  const uint16_t levels = irq_read_register(chip, Register::command_levels);
  if (is_one_of(levels, 0, no_answer)) {
    return chip.print("\r\nDXT slot:%02X loc:%02X chip:%02X chip is in fault state. value:0x%04X", levels);
  }
  const uint16_t status = irq_read_register(chip, Register::interrupt_status);
  if (status & mailbox_error) acknowledge_mailbox_errors(chip);
  if (status & events_waiting) irq_dxt_HandleEventMbxIrq(chip);
}

void dxt::forget_line_events(Module module) {
  for (const HwPort port : ports_of(module)) {
    LineActivity& activity = line_activity[port];
    porttb[port].offhook = false;
    activity.pcm_switch_req = activity.pcm_on_req = activity.pcm_switch_refused = false;
    activity.dtmfr_switch_req = activity.dtmfr_on_req = activity.dtmfr_switch_refused = false;
    activity.fed_at_off_hook = activity.closed_unfed = false;
  }
}

}  // namespace sp
