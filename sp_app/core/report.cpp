#include "sp_app/core/report.h"

#include "os/task_fifo.h"
#include "platform/rtos.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/trace_switches.h"

namespace sp {
namespace {

void trace_report(os::ConstBytes report) {
  const auto head = os::task_msg_hdr::read(report);
  put_cur_time(TimeStamp::new_line);
  rtl_printf("[SP->MP] ID : %02X %02X, len : %02X (%02X) ", head.id, head.sub, head.length, head.port);
  for (const uint8_t byte : os::slice(os::slice(report, 0, head.length), spmp_msg::data_at)) {
    rtl_printf(" %02X", byte);
  }
}

}  // namespace

void ipctx_regist(spmp_msg report) {
  os::os_post_sp(report.bytes());
  if (MPSP_MSG_TRACE) trace_report(report.bytes());
}

void TASK_msg(SystemPort port, Task destination, ReportId id, uint8_t sub, uint8_t data) {
  ipctx_regist(spmp_msg(destination, port, 12, id, sub).data({data}));
}

void cid_CALL_msg(HwPort port, ReportId id, uint8_t sub, uint8_t data) {
  CM_CALL_msg(sub != 0 ? system_port(port) : SystemPort(HNO2SNO[port].value), id, sub, data);
}

void AFT_msg(SystemPort port, Task destination, ReportId id, uint8_t sub, uint8_t data,
             std::span<const uint8_t, 6> details) {
  ipctx_regist(spmp_msg(destination, port, 18, id, sub).data({data}).put(11, details));
}

}  // namespace sp
