#include "sp_app/dli/qdasl/registers.h"

#include "sp_app/core/delays.h"
#include "sp_app/dli/qdasl/line_state.h"

namespace sp {
namespace {

constexpr uint16_t first_card_block = 0x80;
constexpr uint16_t block_size = 0x20;
constexpr uint8_t numbers_per_line = 0x10;
constexpr uint8_t read_back_filler = 0x44;
constexpr uint8_t channel_enabled = 0x80;
constexpr uint8_t board_channel_offset = 2;

constinit PerSlot<RtMutex> card_mutex{};

bool lies_on_module(Link link) { return link.slot() == board_slot || is_universal(link.slot()); }

}  // namespace

TimeSlots time_slots_at(Slot slot, unsigned index) {
  const uint8_t channel = index + (is_board_dlm(slot) ? board_channel_offset : 0);
  return {os::low_byte(4 * index + 2), os::low_byte(channel | channel_enabled), channel};
}

// The channels follow the station numbers. Only a second terminal has a use for B2.
TimeSlots time_slots_of(Link link) {
  TimeSlots slots = time_slots_at(link.slot(), station_of(terminal_of(link)).position());
  if (has_two_terminals(link)) slots.b2 = slots.b1 + 1;
  return slots;
}

PhysicalAddress module_base(Module module) {
  constexpr uint16_t spacing = 0x100;
  constexpr uint16_t last_place = 0x1100;
  return SLOT2ADDR[module.slot()] + (module.place() == 2 ? last_place : module.place() * spacing);
}

bool has_line_chip(Link link) {
  const CardType type = line_type(HwPort(link.value));
  return is_universal(link.slot()) ? type == CardType::dlm : link.position() < traits(type).digital_lines;
}

ChipAccess::ChipAccess(Slot slot) : lock_(card_mutex[slot]) {}

QdaslLine::QdaslLine(Link link) : link_(link) {
  const unsigned position = link.position();
  if (lies_on_module(link)) {
    block_ = module_base(Module(link.slot(), position / PORT_NUMBER % Module::per_slot));
    line_ = position % PORT_NUMBER;
  } else {
    block_ = SLOT2ADDR[link.slot()] + first_card_block + position / lines_per_block * block_size;
    line_ = position % lines_per_block;
  }
  d_channel_line_ = line_;
}

QdaslLine QdaslLine::with_card_numbers() const {
  QdaslLine line = *this;
  line.d_channel_line_ = link_.position() % lines_per_block;
  return line;
}

void QdaslLine::control_uart(uint8_t bits, unsigned times) const {
  for (unsigned i = 0; i < times; ++i) SLOT_WRITE(uart_control(), dli_baud[link_] | bits);
}

void QdaslLine::select(uint16_t settle_ms) const {
  SLOT_WRITE(block(block_register::chip_select), chip_select());
  if (settle_ms > 0) delay_msec_wa(settle_ms);
}

void QdaslLine::write(QdaslRegister which, uint8_t value) const { write_number(number_of(which), value); }

void QdaslLine::write_number(uint8_t number, uint8_t value) const {
  SLOT_WRITE(block(block_register::number), number);
  SLOT_WRITE(block(block_register::data), value);
}

uint8_t QdaslLine::read(QdaslRegister which, uint8_t filler) const {
  return exchange(number_of(which) + 1, filler, Pace::unhurried);
}

uint8_t QdaslLine::read_back(QdaslRegister which) const {
  return exchange(number_of(which) + 1, read_back_filler, Pace::brisk);
}

uint8_t QdaslLine::read_status(Pace pace) const { return exchange(line_status_number, default_CTRL, pace); }

uint8_t QdaslLine::number_of(QdaslRegister which) const {
  const bool d_channel = is_one_of(which, QdaslRegister::TSXD, QdaslRegister::TSRD);
  return os::raw(which) + numbers_per_line * (d_channel ? d_channel_line_ : line_ % lines_per_chip);
}

// The chip's interface is serial: two bytes go in while two come out, and the second is the answer.
uint8_t QdaslLine::exchange(uint8_t number, uint8_t filler, Pace pace) const {
  write_number(number, filler);
  delay_msec_wa(1);
  SLOT_READ(block(block_register::number));
  if (pace == Pace::unhurried) delay_msec_wa(1);
  return SLOT_READ(block(block_register::data));
}

}  // namespace sp
