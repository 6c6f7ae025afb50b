// Which job runs on which tick. The slower jobs are spread over the ticks, so that none carries them all.
#include "sp_app/cards/board_watch.h"
#include "sp_app/cards/power_budget.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/system_reports.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/messages/phone_messages.h"
#include "sp_app/maintenance/maintenance.h"
#include "sp_app/resources/caller_id/reception.h"
#include "sp_app/resources/caller_id/sending.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/runtime/threads.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/sli_service/vinetic/vinetic.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

// Ticks of 50 ms: 20 * 50 ms = 1 s.
constexpr uint8_t ticks_in_a_second = 20;
constexpr uint8_t seconds_between_line_checks = 4;
constexpr uint8_t late_registration_second = 41;

uint8_t cnt_20msec = 0;   // 10 ms ticks
uint8_t cnt_100msec = 0;  // 50 ms ticks
uint8_t cnt_1sec = 0;
uint8_t timer_dli_int = 1;  // seconds since start-up; 0 once the late registration is past

template <class Ports>
void count(const PortTimer& timer, const Ports& ports) {
  for (const HwPort port : ports) timer.tick(porttb[port]);
}

// Called on every second 10 ms tick. A universal card is judged module by module, because its
// modules can differ in type; on other cards the card type gives the number of stations.
void periodic_20() {
  for (const Slot slot : card_slots) {
    if (is_universal(slot)) {
      for (const Module module : modules_of(slot)) {
        if (traits(unicardtb[module]).stations > 0) count(timer_20ms, ports_of(module));
      }
    } else {
      count(timer_20ms, ports_of(slot, traits(cardtb[slot]).stations));
    }
  }
}

void periodic_50() { count(timer_50ms, all_ports); }

void count_100ms_timers(port_rec& port) {
  timer_100ms.tick(port);
  timer_100ms_b.tick(port);
  timer_100ms_c.tick(port);
}

void periodic_100() {
  for (port_rec& port : porttb) count_100ms_timers(port);
  // This record lies outside porttb, so the loop above does not reach it.
  count_100ms_timers(porttb_opt);
  slc_mw_blink_control();
  DXT_MWI_TRIGGER();
  ++POWER_ON_CNT;
  advance_display_ticks();
  advance_system_clock();
  // Stops at 0, so the unsigned or signed width of the counter does not matter here.
  if (sli_init_trigger_timer > 0) --sli_init_trigger_timer;
  DXT_100MS_TIMER();
  vxt_100ms_timer();
  count_repeat_timers();
}

// Called once a second; checks one slot every 4 s, so each slot has its turn once in Slot::count *
// 4 s. Second 0 checks slot 0, second 4 slot 1, and seconds 5 to 7 check nothing. The counter is
// wrapped before it is used, which keeps the slot number below Slot::count.
void check_digital_cards_in_turn() {
  if (cnt_1sec == Slot::count * seconds_between_line_checks) cnt_1sec = 0;
  if (cnt_1sec % seconds_between_line_checks == 0)
    Check_DLI_initial(Slot(cnt_1sec / seconds_between_line_checks));
  ++cnt_1sec;
}

// For digital cards whose link layer has not asked for the interrupts by then.
void register_interrupts_late() {
  // The counter starts at 1 and goes up with each call, so the 40th call is the first to pass.
  // Setting it to 0 then stops the count for good, and the rest runs at most once.
  if (timer_dli_int == 0 || ++timer_dli_int < late_registration_second) return;
  timer_dli_int = 0;
  if (DLI_INT_INIT || DLI_CARD_EXIST == none_marked) return;
  register_line_interrupts();
  DLI_INT_INIT = true;
}

void periodic_1sec() {
  count(timer_1s, all_ports);
  count_download_time_outs();
  check_digital_cards_in_turn();
  if (LP_UP_STATE != UpState::in_service) init_spmsg(0);
  DXT_1000MS_TIMER();
  TRK_1000MS_TIMER();
  SLC2_1000MS_TIMER();
  register_interrupts_late();
  retry_line_interrupts();
  VXT_1000MS_TIMER();
}

// Spain samples trunk pulses twice as often.
void tick_10ms() {
  trk_ring_state_read();
  CHECK_DIAL_SLC();
  // The counter is left to overflow: 255 is followed by 0, which keeps odd and even ticks
  // alternating.
  if (++cnt_20msec % 2 == 0) {
    dtmfr_read();
    CHECK_MPD_PLS();
  } else {
    if (!in_spain()) CHECK_DIAL_TRK();
    CHECK_DID_HOF();
    periodic_20();
  }
  if (in_spain()) CHECK_DIAL_TRK();
  Dial_Pulse();
  TOGGLE_10M = (TOGGLE_10M + 1) % 4;
  dgp_tx_srv();
  DXT_10MS_TIMER();
  CHECK_RESET_SIGNAL();
  vxt_10ms_timer();
}

void even_tick_jobs() {
  CID_100MSEC();
  ring_srv();
  // Counts 2, 6, 10, 14 and 18 land here, which is every 200 ms. Count 20 runs the one-second jobs
  // instead; the reset to 0 and the increment at the end of tick_50ms make the next count 1, so 18
  // is again followed four ticks later by 2.
  if (cnt_100msec % 4 == 2) {
    linkT2Hund = true;
    if (in_spain()) dtmf_send();  // half as fast as elsewhere
  } else if (cnt_100msec == ticks_in_a_second) {
    periodic_1sec();
    linkT1sec = true;
    cnt_100msec = 0;
  }
}

// Odd counts come every second tick, which gives periodic_100 its 100 ms. The step from 20 to 1
// keeps that spacing.
void odd_tick_jobs() {
  if (!in_spain()) dtmf_send();
  periodic_100();
  cbell_srv();
  slot_reset_int();
  uni_reset_int();
  active_check();
  if (FAN_ACTION) fan_check();
}

void tick_50ms() {
  cidSendSrv();
  DLILink();
  led_srv();
  // The tone services run only on the line processor numbered 0.
  if (CUR_LPNO == 0) {
    tone_serv();
    tone_tsw();
    spct_srv();
    loud_srv();
  }
  const bool even = cnt_100msec % 2 == 0;
  even ? even_tick_jobs() : odd_tick_jobs();
  tone_detect();
  periodic_50();
  wink_txrx();
  // At twenty pulses a second this runs on every tick, 50 ms apart; otherwise only on even ticks,
  // 100 ms apart.
  if (even || pulse_1020 == twenty_pulses_a_second) pulse_send();
  ++cnt_100msec;
  CHECK_PRS_SIGNAL();
}

// The wake-up times are absolute: a late tick does not shift the next, and missed ones run back to back.
void run_every(Nanoseconds period, void (*tick)()) {
  // The first tick comes one period after the start. SCP_HALT is tested after each sleep, so no
  // tick runs once it is seen, and a sleep that reports false ends the loop too.
  for (Nanoseconds due = rtl_clock() + period; rtl_sleep_until(due) && !SCP_HALT; due += period) tick();
}

}  // namespace

void SP_10MSEC_ISR(void* /*argument*/) {
  rtl_printf("\n[SYS] SP_10MSEC_THREAD start");
  run_every(milliseconds(10), tick_10ms);
}

void SP_50MSEC_ISR(void* /*argument*/) {
  rtl_printf("\n[SYS] SP_50MSEC_THREAD start");
  run_every(milliseconds(50), tick_50ms);
}

}  // namespace sp
