/*
 * Composes the messages that tell the MP of terminals and CTI modules coming up or going down, of
 * phone versions and of texts. Up and down reports go to the configuration task through
 * tell_configuration, and those of terminals also leave a timed trace line when TRACE_DGP is on;
 * texts go to the call task.
 */
#include "sp_app/dli/events/terminal_reports.h"

#include "platform/rtos.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/line_reports.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/trace_switches.h"

namespace sp {
namespace {

void tell_configuration(HwPort station, ReportId id, uint8_t sub = 0) {
  TASK_msg(system_port(station), Task::config, id, sub);
}

void dgp_down_one(HwPort station) {
  tell_configuration(station, ReportId::phone_down);
  if (!TRACE_DGP) return;
  rtl_printf("\nDGP disc[%x]  ", station.value);
  put_cur_time(TimeStamp::spelled_out);
}

}  // namespace

void DGP_up_msg(Terminal terminal, TerminalType type) {
  const HwPort station = station_of(terminal);
  if (!SNO2PWRNO[station]) return;
  tell_configuration(station, ReportId::phone_up, os::raw(type));
  if (!TRACE_DGP) return;
  rtl_printf("\nDGP conn[%x]  pID : %x    ", station.value, os::raw(type));
  put_cur_time(TimeStamp::spelled_out);
}

void CTIM_up_msg(Terminal terminal, CtiState state) {
  const HwPort station = station_of(terminal);
  // Any state but up goes out as 0xFF, so unknown reads the same as down.
  if (SNO2PWRNO[station])
    tell_configuration(station, ReportId::cti_module, state == CtiState::up ? 0x00 : 0xFF);
}

// Line power is not checked here, so the report goes out even when the station has lost it.
void DGP_down_msg(Terminal terminal) { dgp_down_one(station_of(terminal)); }

void ver_new_msg(Terminal terminal, uint8_t version) {
  call_event(station_of(terminal), ReportId::phone_version, version & 0x7F);
}

void Send_Large_msg(Terminal terminal, uint8_t id, os::ConstBytes text) {
  // Rounded up to even: 17 bytes become 18, and 16 stay 16.
  const uint16_t even_length = (spmp_msg::data_at + text.size() + 1) & ~1U;
  ipctx_regist(spmp_msg(Task::call, system_port(station_of(terminal)), even_length, ReportId::long_text, id)
                   .put(spmp_msg::data_at, text));
}

}  // namespace sp
