// What the MP's diagnostics and its automatic function test ask for.
#include "platform/rtos.h"
#include "sp_app/cards/board_watch.h"
#include "sp_app/cards/power_budget.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/report.h"
#include "sp_app/core/settings.h"
#include "sp_app/maintenance/maintenance.h"
#include "sp_app/relay/t1_commands.h"
#include "sp_app/resources/caller_id/self_test.h"
#include "sp_app/resources/switching/receiver_processor.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

constexpr uint8_t fan_test = 1;

// The diagnostic types of a receiver, by their numbers in 41/3.
constexpr std::array receiver_tests{"MFR_TEST", "TONE_TEST", "SLI_CODEC_TEST", "TRK_CODEC_TEST"};
constexpr uint8_t tone_test = 1;
constexpr uint8_t reset_only = 4;

enum class PowerMode : uint8_t { on = 1, on_unswitched = 2 };  // any other is off

// Volatile, so that the test reads the memory and not what the compiler remembers of it.
volatile uint8_t MemoryAlarm[100];

// The port field counts receivers in three banks, all of which lead to the same ones here.
std::optional<Receiver> addressed_receiver(const mid_msg_rec& msg) {
  constexpr unsigned bank_size = 80;
  constexpr unsigned number_bits = 0x4F;
  const Receiver n(msg.port().value % bank_size & number_bits);
  if (msg.port().value >= 3 * bank_size || !all_receivers.contains(n)) return std::nullopt;
  return n;
}

void set_loopback(HwPort number, bool looped) {
  using enum CardClass;
  constexpr uint8_t channel_bits = 0x1F;
  constexpr uint8_t loop_bit = 0x80;
  constexpr uint8_t loop_ended = 254;
  if (!is_one_of(CARDID[number.slot()], register_trunk, packed_trunk, station)) return;

  port_rec& port = porttb[number];
  const PhysicalAddress path_register = port.reg_addr + (parameters(port).packed_path_register ? 16 : 0x1000);
  SLOT_WRITE(path_register, (HNO2CH[port.hno] & channel_bits) | (looped ? loop_bit : 0));
  port.loopback = looped ? 1 : loop_ended;
}

bool memory_is_sound() {
  for (size_t i = 0; i < std::size(MemoryAlarm); ++i) MemoryAlarm[i] = i;
  for (size_t i = 0; i < std::size(MemoryAlarm); ++i) {
    if (MemoryAlarm[i] != i) return false;
  }
  return true;
}

// The card answers with a line event.
void ask_span_card(const mid_msg_rec& msg, T1Command test) {
  const auto port = hardware_port(msg.port());
  if (port && is_cas_card(port->slot())) T1_TABLE[port->slot()].push({.command = test});
}

}  // namespace

// 40/x: the self-test that the sub-id names.
void mid_40_subid_0(const mid_msg_rec& msg) {
  if (!Port2LP(msg.port())) return;
  if (msg.sub() == fan_test) {
    AFT_msg(msg.port(), Task::function_test, ReportId::self_test, fan_test, FAN_STATUS != 0,
            std::array<uint8_t, 6>{FAN_STATUS});
  } else if (msg.sub() == caller_id_test) {
    start_caller_id_test(msg.data(0));
  }
}

// 41/2: the loop test of a trunk.
void mid_41_subid_2(const mid_msg_rec& msg) { mid_5_subid_2(msg); }

// 41/3: the next digit or tone that a hardware receiver hears is the result of a test.
void mid_41_subid_3(const mid_msg_rec& msg) {
  const auto n = addressed_receiver(msg);
  if (!n) return;
  const uint8_t test = msg.data(1);
  tone_rx_rec& receiver = tonetb[*n];
  reset_receiver(*n, test == tone_test ? ReceiverMode::tones : ReceiverMode::digits, msg.port());
  receiver.half = 0;
  if (test < receiver_tests.size()) {
    receiver.diagnostic_type = test;
    rtl_printf("\n%s", receiver_tests[test]);
  }
  rtl_printf("\nMFR NUM: %02x ", msg.port().value);
  if (test == reset_only || !n->is_hardware()) return;

  receiver.cadence = {};
  set_hardware_mode(*n, receiver.mode);
  receiver.under_test = true;
  receiver.in_use = true;
}

// 41/6: loads the hardware receivers again. They share one processor, so any of them stands for all.
void mid_41_subid_6(const mid_msg_rec& msg) {
  const auto n = addressed_receiver(msg);
  if (n && n->is_hardware()) ini_mfr0();
}

// 42/0 and 42/1: loops a port's speech path back, and opens the loop again.
void mid_42_subid_0(const mid_msg_rec& msg) {
  if (const auto port = active_port(msg)) set_loopback(*port, true);
}

void mid_42_subid_1(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (port && traits(cardtb[port->slot()]).family != StationFamily::vinetic) set_loopback(*port, false);
}

// 42/2: the port for which a receiver shall report.
void mid_42_subid_2(const mid_msg_rec& msg) {
  const uint16_t number = msg.data_le16(0);
  if (msg.data_length() >= 2 && number < Receiver::count) tonetb[Receiver(number)].port = msg.port();
}

void mid_42_subid_4(const mid_msg_rec& /*msg*/) {
  constexpr uint8_t memory_test = 4;
  TASK_msg(SystemPort(FIRST_PORT), Task::diagnostics, ReportId::alarm, memory_test, !memory_is_sound());
}

void mid_42_subid_5(const mid_msg_rec& msg) { ask_span_card(msg, T1Command::ram_test); }
void mid_42_subid_6(const mid_msg_rec& msg) { ask_span_card(msg, T1Command::framer_test); }

void mid_42_subid_7(const mid_msg_rec& /*msg*/) { AFT_MODE = true; }

// 43/0: the function test takes over the slots' line power. A slot that it has not asked for goes off.
void mid_43_subid_0(const mid_msg_rec& msg) {
  if (msg.data_length() < 2 || !Port2LP(msg.port())) return;
  const Slot named(msg.data(1));
  const PowerMode mode{msg.data(2)};
  if (msg.data(0) == CUR_LPNO && all_slots.contains(named)) {
    MP_POWER_SLOT[named] = is_one_of(mode, PowerMode::on, PowerMode::on_unswitched);
  }
  MP_POWER_CONTROL = true;

  for (const Slot slot : all_slots) {
    if (MP_POWER_SLOT[slot] && mode != PowerMode::on) {
      POWER_SLOT[slot] = true;
    } else {
      power_slot_control(slot, MP_POWER_SLOT[slot]);
    }
  }
  rtl_printf("\nAFT POWER CONTROL MSG");
}

}  // namespace sp
