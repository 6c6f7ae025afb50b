/*
 * Files the MP's LED changes in the slots of LED_MAP, where they wait for the refresh. Send_LEDmsg
 * reads stations and LED numbers from a message, and change_led finds the slot in the run table
 * for the terminal's type; two console LEDs skip the slots and are sent directly.
 */
#include "sp_app/dli/led_map.h"

#include "sp_app/dli/dli.h"
#include "sp_app/dli/phone_commands.h"
#include "sp_app/dli/terminals.h"

namespace sp {
namespace {

// The MP's LED numbers `first` to `last` have consecutive slots. Numbers may share a slot.
struct LedRun {
  uint8_t first;
  uint8_t last;
  uint8_t slot;
};

constexpr uint8_t at_once = 153;  // in place of a slot

// LEDs 20, 68 and 100 all land in slot 4, so a change of one replaces a waiting change of another.
constexpr LedRun LCD_LED_MAP[] = {{0, 15, 32},  {16, 47, 0},  {64, 91, 0},
                                  {93, 95, 48}, {96, 123, 0}, {127, 127, 51}};
constexpr LedRun DSS_LED_MAP[] = {{64, 95, 0}, {98, 99, at_once}, {100, 115, 32}};
constexpr LedRun DSS64B_LED_MAP[] = {{64, 127, 0}};

std::span<const LedRun> leds_of(TerminalType type) {
  if (type == TerminalType::console_64) return DSS64B_LED_MAP;
  if (kind_of(type) == TerminalKind::console) return DSS_LED_MAP;
  if (kind_of(type) == TerminalKind::key_phone) return LCD_LED_MAP;
  // With no runs, change_led drops the change, as it does for a number outside them, such as 92 on
  // a key phone.
  return {};
}

void change_led(HwPort station, LedChange change) {
  for (const LedRun& run : leds_of(terminal_type(station))) {
    if (change.led < run.first || change.led > run.last) continue;
    if (run.slot == at_once) return Send_led_msg(station, change.command, change.led);
    return LED_MAP[station][run.slot + change.led - run.first].put(change);
  }
}

}  // namespace

void ini_LED_MAP() {
  for (auto& slots : LED_MAP) {
    for (LedSlot& slot : slots) slot.take();
  }
  LED_PTR = {};
}

void Send_LEDmsg(const mid_msg_rec& msg, uint8_t command) {
  constexpr size_t entry_size = 4;  // port, LED number and a spare byte
  // An incomplete entry at the end is left out: of 10 data bytes, two entries are read.
  for (size_t at = 0; at + entry_size <= msg.data_length(); at += entry_size) {
    const auto port = mapped_port(SystemPort(msg.data_le16(at)));
    if (port && is_digital_phone(SNO2HNO[*port])) change_led(SNO2HNO[*port], {command, msg.data(at + 2)});
  }
}

}  // namespace sp
