/*
 * Builds the alarm reports for the MP and queues them through ipctx_regist, or through TASK_msg
 * for the T1 alarms. The sub-id tells the kinds of alarm apart, and the port says where the alarm
 * belongs: a line's own port, or for the fan the port that LPNO2SNO gives for this line processor.
 */
#include "sp_app/core/alarms.h"

#include "platform/rtos.h"

namespace sp {
namespace {

enum Sub : uint8_t { fan = 'M', temperature = 0xB1, long_loop = 0xB2, codec = 0xF8 };

spmp_msg alarm_report(SystemPort port, uint16_t length, uint8_t sub) {
  return {Task::error_handler, port, length, ReportId::alarm, sub};
}

void line_alarm(Slot slot, unsigned position, Sub sub, uint8_t state) {
  ipctx_regist(alarm_report(system_port(SLOT2SNO[slot] + position), 11, sub).data({state}));
}

}  // namespace

void fan_result_msg(uint8_t status) {
  ipctx_regist(alarm_report(LPNO2SNO[CUR_LPNO], 22, fan).data({status, CUR_LPNO}));
}

void SLAC_alarm_status_msg(LocalPort port, Slot slot, uint8_t chip, uint8_t code) {
  ipctx_regist(alarm_report(system_port(port), 14, codec).data({CUR_LPNO, slot.value, chip, code}));
}

void DEVICE_alarm_status_msg(LocalPort port, DeviceAlarm alarm, uint8_t reason, uint8_t place) {
  ipctx_regist(alarm_report(system_port(port), 14, os::raw(alarm)).data({reason, CUR_LPNO, place}));
  rtl_printf("\n[SP] DEVICE_alarm_status_msg subid : %02X, reason : %02X, slot : %02X", os::raw(alarm),
             reason, place);
}

void SLI3_Temperature_Alarm(Slot slot, unsigned position, uint8_t state) {
  line_alarm(slot, position, temperature, state);
}

void SLI3_LongLoop_Alarm(Slot slot, unsigned position, uint8_t state) {
  line_alarm(slot, position, long_loop, state);
}

void t1_alarm_status_msg(SystemPort port, uint8_t code, uint8_t value) {
  constexpr uint8_t first_alarm_code = 16;
  // The sub-id counts from the first alarm code, so code 18 goes out as sub-id 2. A code below 16
  // would wrap round to a high sub-id.
  TASK_msg(port, Task::error_handler, ReportId::alarm, code - first_alarm_code, value);
}

}  // namespace sp
