/*
 * Simulates the board's registers and the two interrupt lines that its slots share.
 * signals_changed gathers what the cards signal into bytes in which a 0 bit asks, and the masks
 * written through write_register are laid over them. The result sets the interrupt levels, the
 * request registers and the processor pins alike. Script commands work the reset button and the
 * fan, whose state shows up at the next register read.
 */
#include "sim/board/board.h"

#include <map>

#include "sim/kernel/interrupts.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::board {
namespace {

enum Register : PhysicalAddress {
  pcb_version = 0x11700110,
  logic_version = 0x11700120,
  board_identity = 0x11700140,
  daughter_identity = 0x11700160,
  reset_button = 0x11700170,
  codec_law = 0x11700210,
  status_requests = 0x11870000,
  status_mask = 0x11870010,
  receive_requests = 0x11870020,
  receive_mask = 0x11870030,
  activity = 0x11870040,
  activity_mask = 0x11870050,
  slot_resets = 0x11870060,
  fan_status = 0x11870090,
};

// A 0 bit in `requests` is a slot that asks, and a 1 bit in `mask` one that is not heard.
struct SignalLine {
  uint8_t requests = 0xFF;
  // Everything starts masked, so no interrupt is raised until a mask has been written.
  uint8_t mask = 0xFF;

  // With requests 0xFD and mask 0x00 this gives 0xFD, and the line is asserted. Mask 0x02 covers
  // that one request and gives 0xFF, which is idle.
  uint8_t heard() const { return requests | mask; }
  bool asserted() const { return heard() != 0xFF; }
};

constexpr unsigned receive_irq = 34;
constexpr unsigned status_irq = 39;

SignalLine receive_line;
SignalLine status_line;
// Has a mask and a register like the other two but raises no interrupt, so it has to be read.
SignalLine activity_line;
bool law_is_a = false;
bool button_pressed = false;
bool fan_alarm = false;
std::multimap<PhysicalAddress, std::function<void(uint16_t)>> write_listeners;

// An empty slot keeps its bit at 1, the same as a card that asks for nothing.
uint8_t requests_for(Signal signal) {
  uint8_t bits = 0xFF;
  for (unsigned slot = 0; slot < slot_count; ++slot) {
    if (card(slot) && card(slot)->signals(signal)) bits &= ~slot_bit(slot);
  }
  return bits;
}

void set_mask(SignalLine& line, unsigned irq, uint8_t mask) {
  line.mask = mask;
  // With no slot asking, the line is idle under any mask and signals_changed has already set that
  // level.
  if (line.requests != 0xFF) set_interrupt_level(irq, line.asserted());
}

}  // namespace

void install() {
  install_bus();
  install_slots();
  script::define("button <state:press|release>", "works the board's reset button",
                 [](const script::Arguments& a) { button_pressed = a.is("state", "press"); });
  script::define("fan <state:alarm|ok>", "stops or restarts the fan",
                 [](const script::Arguments& a) { fan_alarm = a.is("state", "alarm"); });
}

void on_register_write(PhysicalAddress address, std::function<void(uint16_t)> listener) {
  write_listeners.emplace(address, std::move(listener));
}

bool a_law() { return law_is_a; }

// The requests are stored copies, so this has to run after a card's signals change for registers
// and interrupts to follow.
void signals_changed() {
  receive_line.requests = requests_for(Signal::receive_interrupt);
  status_line.requests = requests_for(Signal::status_interrupt);
  activity_line.requests = requests_for(Signal::active);
  // All three request bytes are renewed before either level moves, so whatever reacts to an
  // interrupt reads current registers.
  set_interrupt_level(receive_irq, receive_line.asserted());
  set_interrupt_level(status_irq, status_line.asserted());
}

uint16_t read_register(PhysicalAddress address) {
  switch (address) {
    case pcb_version: return 0x01;
    case logic_version: return 0x02;
    case board_identity: return law_is_a ? 0x02 : 0x00;
    // Reports the first module of the card in slot 0, or 0x07 when that slot is empty.
    case daughter_identity: return card(0) ? card(0)->modules()[0].code : 0x07;
    case reset_button: return button_pressed ? 0x02 : 0x00;
    case status_requests: return status_line.heard();
    case receive_requests: return receive_line.heard();
    case activity: return activity_line.heard();
    case fan_status: return fan_alarm ? 0x80 : 0x00;
    default: return 0;
  }
}

void write_register(PhysicalAddress address, uint16_t value) {
  switch (address) {
    case status_mask: return set_mask(status_line, status_irq, value);
    case receive_mask: return set_mask(receive_line, receive_irq, value);
    case activity_mask: activity_line.mask = value; break;
    case slot_resets: set_slot_resets(value); break;
    case codec_law: law_is_a = value & 1; break;
    default: break;
  }
  // Runs after the switch, so a listener on the codec law register already gets the new value from
  // a_law().
  const auto listeners = write_listeners.equal_range(address);
  for (auto listener = listeners.first; listener != listeners.second; ++listener) listener->second(value);
}

// The interrupts come in on processor pins 1 and 6, which read 0 while asserted.
uint32_t gpio_line_levels() {
  // Idle pins read 1. With both lines asserted the result is 0xFFFFFFBD, bits 1 and 6 being clear.
  return ~((receive_line.asserted() ? 0x02U : 0) | (status_line.asserted() ? 0x40U : 0));
}

}  // namespace sim::board
