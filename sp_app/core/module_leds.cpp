#include "sp_app/core/module_leds.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/port_record.h"

namespace sp {
namespace {

enum Led : uint16_t { led_a = 0x1088, led_b = 0x1089 };

constexpr uint8_t lit = 0x00;
constexpr uint8_t dark = 0xFF;
constexpr uint8_t line_busy = 0x02;  // in port_flags, for stations and trunks alike

void drive(Module module, Led led, uint8_t level) {
  SLOT_WRITE(module.slot(), led + 2 * module.place(), level);
}

bool has_busy_port(Module module) {
  for (const HwPort port : ports_of(module)) {
    if (porttb[port].port_flags.has(line_busy)) return true;
  }
  return false;
}

void blink(Module module, uint8_t pattern) {
  const CardType type = unicardtb[module];
  if (!is_one_of(type, CardType::dlm, CardType::slm, CardType::trm)) return;
  const bool in_use = type == CardType::dlm ? dlm_status >> module.value & 1 : has_busy_port(module);
  const uint8_t level = in_use ? pattern : lit;
  if (type != CardType::dlm) drive(module, led_a, level);
  if (type != CardType::trm) drive(module, led_b, level);
}

}  // namespace

void uni_led_on(Module module) {
  using enum CardType;
  uni_led_off(module);
  if (is_one_of(unicardtb[module], brm, trm, slm, duslic)) drive(module, led_a, lit);
  if (is_one_of(unicardtb[module], dlm, slm, duslic)) drive(module, led_b, lit);
}

void uni_led_off(Module module) {
  drive(module, led_a, dark);
  drive(module, led_b, dark);
}

void uni_led_drive() {
  static uint8_t calls = 0;
  static uint8_t pattern = lit;
  if (++calls % 4 != 0) return;
  pattern = ~pattern;
  for (const Slot slot : card_slots) {
    if (!is_universal(slot) || !LP_CARD_STS[slot]) continue;
    for (const Module module : modules_of(slot)) blink(module, pattern);
  }
}

}  // namespace sp
