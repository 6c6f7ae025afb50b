/*
 * Polls three board inputs and acts on changes only. Each check keeps its own state between calls:
 * the button halts the service after three pressed readings in a row, card activity is reported at
 * once, and the fan only after 101 deviating readings.
 */
#include "sp_app/cards/board_watch.h"

#include "platform/rtos.h"
#include "sp_app/core/alarms.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/system_reports.h"

namespace sp {
namespace {

constexpr uint16_t button_pressed = 0x02;
constexpr uint8_t button_ticks_to_halt = 3;
constexpr uint16_t fan_checks_to_report = 101;

uint8_t RESET_COUNT = 0;
uint8_t PRE_ACT_STATUS = 0;

uint8_t PRE_FAN_STATUS = 0;
uint16_t FAN_ERROR_CNT = 0;
uint16_t FAN_NORMAL_CNT = 0;

}  // namespace

void CHECK_RESET_SIGNAL() {
  if (!(PHY_MEMORY_READ(board_register::reset_button) & button_pressed)) {
    RESET_COUNT = 0;
  } else if (++RESET_COUNT == button_ticks_to_halt) {
    SCP_HALT = true;
    RESET_COUNT = 0;
    rtl_printf("\n[SYS] SP Service is halted.(Reset button)");
  }
}

void active_check() {
  constexpr uint8_t first = slot_bit(Slot{1});
  constexpr uint8_t second = slot_bit(Slot{2});
  // The register is active low, so it is inverted before the mask.
  const uint8_t ACT_STATUS = ~PHY_MEMORY_READ(board_register::activity) & (first | second);
  if (ACT_STATUS == PRE_ACT_STATUS) return;
  active_result_msg(ACT_STATUS & first, ACT_STATUS & second);
  PRE_ACT_STATUS = ACT_STATUS;
}

// The checks need not come in a row, so a fan that stalls now and then is reported too.
void fan_check() {
  FAN_STATUS = PHY_MEMORY_READ(board_register::fan_status) >> 7 & 1;
  if (FAN_STATUS == PRE_FAN_STATUS) return;

  // Counts readings that differ from the last reported state. At one call every 100 ms, a report
  // takes at least 10.1 s.
  uint16_t& checks = FAN_STATUS ? FAN_ERROR_CNT : FAN_NORMAL_CNT;
  if (++checks < fan_checks_to_report) return;
  fan_result_msg(FAN_STATUS);
  checks = 0;
  PRE_FAN_STATUS = FAN_STATUS;
}

}  // namespace sp
