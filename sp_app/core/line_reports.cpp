/*
 * Builds the reports that need more than one plain call: a digit that may go to two receivers, a
 * diagnostic result whose id depends on its kind, and a block of memory contents.
 */
#include "sp_app/core/line_reports.h"

#include "platform/rtos.h"
#include "sp_app/core/settings.h"

namespace sp {

void MFCdgt_msg(SystemPort port, uint8_t digit, uint8_t value) {
  if (AFT_MODE) TASK_msg(port, Task::function_test, ReportId::digit, digit, value);
  CM_CALL_msg(port, ReportId::digit, digit, value);
}

void DIAGNOrslt_msg(SystemPort port, uint8_t value, uint8_t kind) {
  struct Answer {
    ReportId id;
    uint8_t sub;
  };
  static constexpr Answer answers[] = {{ReportId::test_result, 7}, {ReportId::test_result, 8},
                                       {ReportId::alarm, 1},       {ReportId::alarm, 0},
                                       {ReportId::alarm, 2},       {ReportId::test_result, 12}};
  rtl_printf("\n DIAGNOrslt_msg\n Diag Type : %x\n Port Num  : %x\n Value       : %x\n", kind, port.value,
             value);
  // The kind is the index into the table: 3 goes out as an alarm with sub 0, 5 as a test result
  // with sub 12.
  if (kind < std::size(answers))
    TASK_msg(port, Task::diagnostics, answers[kind].id, answers[kind].sub, value);
}

void memory_msg(SystemPort port, Task asker, uint8_t value, os::ConstBytes contents) {
  constexpr size_t contents_at = 12;
  // Keeps the contents within the room left after the first 12 bytes of the message.
  contents = os::slice(contents, 0, spmp_msg::size - contents_at);
  // Rounds an odd length up: 5 bytes of contents make 17, sent as 18, while 4 stay at 16.
  const uint16_t even_length = (contents_at + contents.size() + 1) & ~1U;
  ipctx_regist(spmp_msg(asker, port, even_length, ReportId::memory).data({value}).put(contents_at, contents));
}

}  // namespace sp
