// Reports to the MP's error handler.
#pragma once

#include "sp_app/core/report.h"

namespace sp {

// The sub-id of a device alarm.
enum class DeviceAlarm : uint8_t { resources = 0x2A, line_card = 0x2C };

void fan_result_msg(uint8_t status);
void SLAC_alarm_status_msg(LocalPort port, Slot slot, uint8_t chip, uint8_t code);

// `place` is the slot for a card, and the bits of what failed for the resources.
void DEVICE_alarm_status_msg(LocalPort port, DeviceAlarm alarm, uint8_t reason, uint8_t place);

void SLI3_Temperature_Alarm(Slot slot, unsigned position, uint8_t state);
void SLI3_LongLoop_Alarm(Slot slot, unsigned position, uint8_t state);
void t1_alarm_status_msg(SystemPort port, uint8_t code, uint8_t value);

}  // namespace sp
