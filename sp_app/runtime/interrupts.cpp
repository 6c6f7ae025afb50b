/*
 * Answers the two line interrupts by following the request from the board's status register to the
 * slot, the module and the chip. The request registers of the board and the universal card are
 * active low, so they are inverted as they are read and a 1 then means a request. The receive
 * interrupt serves digital links and the chips of analogue and BRI modules; the other one serves
 * the status requests of digital links alone.
 */
#include "sp_app/runtime/interrupts.h"

#include "platform/isdn_kit.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/dli/qdasl/line_interrupts.h"
#include "sp_app/dli/qdasl/registers.h"
#include "sp_app/sli_service/duslic/duslic.h"

namespace sp {
namespace {

constexpr Slot service_order[] = {Slot{1}, Slot{2}, board_slot};

// The universal card's own registers. A 0 bit is a request.
constexpr uint16_t module_type_registers = 0x1003;
constexpr uint16_t module_status_requests = 0x1006;
constexpr uint16_t module_chip_requests = 0x1007;

enum class ModuleCode : uint8_t { dlm = 1, duslic = 3, bri = 5 };

// In module_chip_requests, for place 0. A digital module asks as the second chip.
constexpr uint8_t chip_request[] = {0x08, 0x01};
constexpr unsigned chips_per_module = std::size(chip_request);

namespace isac {
constexpr uint16_t chip_spacing = 0x80;
constexpr uint16_t interrupt_status = 0x60;
constexpr uint16_t d_channel_status = 0x20;
constexpr uint16_t auxiliary_status = 0x61;
constexpr uint16_t line_indication = 0x2E;

constexpr uint8_t d_channel_event = 0x01;
constexpr uint8_t auxiliary_event = 0x08;
constexpr uint8_t line_event = 0x10;
}  // namespace isac

// Reading one of these acknowledges it, so each is read only when the status calls for it.
struct IsacRegisters {
  uint8_t d_channel = 0;
  uint8_t auxiliary = 0;
  uint8_t line = 0;
};

void serve_isac(Module module, unsigned chip, IsacRegisters& last) {
  const PhysicalAddress base = module_base(module) + chip * isac::chip_spacing;
  const uint8_t status = UNPROT_SLOT_READ(base + isac::interrupt_status);
  // A chip with no status bit set is not asking, and its other registers stay unread.
  if (status == 0) return;
  if (status & isac::d_channel_event) last.d_channel = UNPROT_SLOT_READ(base + isac::d_channel_status);
  if (status & isac::auxiliary_event) last.auxiliary = UNPROT_SLOT_READ(base + isac::auxiliary_status);
  if (status & isac::line_event) last.line = UNPROT_SLOT_READ(base + isac::line_indication);

  // Chips are numbered in pairs, starting from module number per_slot. The second chip of the
  // module after that gets 1 * 2 + 1 = 3.
  const unsigned number = (module.value - Module::per_slot) * chips_per_module + chip;
  isac_sx_it(number, status, last.d_channel, last.line, last.auxiliary);
}

void serve_duslic(Module module, unsigned chip) {
  INTL_processing = true;
  DXT_interrupt_routine(module, chip);
  INTL_processing = false;
}

void serve_modules(Slot slot) {
  const uint8_t requests = ~UNPROT_SLOT_READ(SLOT2ADDR[slot] + module_chip_requests);
  IsacRegisters isac_registers;
  for (const Module module : modules_of(slot)) {
    // The shift brings the module's bits to where place 0 has them. For place 1 the chips ask with
    // 0x10 and 0x02, which become 0x08 and 0x01.
    const os::Bits asking{os::low_byte(requests >> module.place())};
    if (!asking.has(chip_request[0] | chip_request[1])) continue;

    const ModuleCode code{UNPROT_SLOT_READ(SLOT2ADDR[slot] + module_type_registers + module.place())};
    // A digital module is served once as a whole; the loop over the chips below does nothing for
    // it.
    if (code == ModuleCode::dlm && asking.has(chip_request[1])) serve_receive_requests(links_of(module));
    for (unsigned chip = 0; chip < chips_per_module; ++chip) {
      if (!asking.has(chip_request[chip])) continue;
      if (code == ModuleCode::duslic) serve_duslic(module, chip);
      if (code == ModuleCode::bri) serve_isac(module, chip, isac_registers);
    }
  }
}

void slot_rx(Slot slot) { is_universal(slot) ? serve_modules(slot) : serve_receive_requests(links_of(slot)); }

void slot_dasl(Slot slot) {
  if (!is_universal(slot)) return serve_status_requests(links_of(slot));
  const uint8_t requests = ~UNPROT_SLOT_READ(SLOT2ADDR[slot] + module_status_requests);
  for (const Module module : modules_of(slot)) {
    if (requests >> module.place() & 1) serve_status_requests(links_of(module));
  }
}

void serve_slots(PhysicalAddress status_register, void (*serve)(Slot)) {
  // One reading decides for all the slots. A request that arrives later is not seen until the
  // register is read again.
  const uint8_t requests = ~read_md_unlocked(status_register);
  for (const Slot slot : service_order) {
    if (requests & slot_bit(slot)) serve(slot);
  }
}

}  // namespace

// A burst from many phones is drained within one interrupt.
void SP_DLI_RX_ISR() {
  INTS_PROCESSING = true;
  // Each pass reads the status register afresh, and the loop goes on while the line is still
  // asserted.
  do {
    serve_slots(board_register::ints_status, slot_rx);
  } while (is_asserted(DLI_RX_IRQ));
  // Enabled only after the line has been released, so requests already served do not raise the
  // interrupt again.
  rtl_hard_enable_irq(DLI_RX_IRQ);
  INTS_PROCESSING = false;
}

void SP_DASL_TX_ISR() {
  INTD_PROCESSING = true;
  serve_slots(board_register::intd_status, slot_dasl);
  rtl_hard_enable_irq(DLI_TX_IRQ);
  INTD_PROCESSING = false;
}

}  // namespace sp
