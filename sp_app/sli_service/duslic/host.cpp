#include "sp_app/sli_service/duslic/host.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/delays.h"
#include "sp_app/sli_service/duslic/duslic.h"

namespace sp::dxt {
namespace {

// In the slot window. The engine has a row of each, with one register for every chip of the card.
constexpr uint16_t SPI_DATA_ADDR = 0x1080;
constexpr uint16_t SPI_CS_ADDR = 0x1090;

enum class Select : uint8_t { asserted = 0, released = 0xFF };
constexpr uint16_t select_pause_usec = 5;

enum class Direction : uint16_t { read = 0xBE00, write = 0x7E00 };
constexpr uint16_t consecutive_registers = 0x0001;

struct Locks {
  RtMutex command;  // used at a chip's first port only
  RtMutex channel;
  bool initialised;
};

constinit PerPort<Locks> rt_mutex_dxt{};

PhysicalAddress engine_register(Chip chip, uint16_t first) {
  return SLOT2ADDR[chip.module().slot()] + first + chip.module().place() * chips_per_module + chip.number();
}

void DXT_SPI_CS_SET(Chip chip, Select level) {
  if (chip.module().slot() == board_slot) return;
  if (level == Select::asserted) delay_usec(select_pause_usec);
  DXT_SPI_WRITE(engine_register(chip, SPI_CS_ADDR), os::raw(level));
  if (TRACE_DXT_SPI_DATA) chip.print("\r\nCS %d-%d-%d, %c", level == Select::asserted ? 'E' : 'D');
}

void spi_ll_read_write(Chip chip, ConstWords out, Words in) {
  const PhysicalAddress data = engine_register(chip, SPI_DATA_ADDR);
  for (const uint16_t word : out) {
    DXT_SPI_WRITE(data, os::high_byte(word));
    DXT_SPI_WRITE(data, os::low_byte(word));
    if (TRACE_DXT_SPI_DATA) chip.print("\r\nW %d-%d-%d, %02X %02X", os::high_byte(word), os::low_byte(word));
  }
  for (uint16_t& word : in) {
    const uint8_t high = DXT_SPI_READ(data);
    const uint8_t low = DXT_SPI_READ(data);
    word = high << 8 | low;
    if (TRACE_DXT_SPI_DATA) chip.print("\r\nR %d-%d-%d, %02X %02X", high, low);
  }
}

void transfer(Chip chip, Direction direction, Register address, ConstWords out, Words in) {
  const bool is_mailbox = is_one_of(address, Register::command_mailbox, Register::event_mailbox);
  uint16_t command = os::raw(direction) | os::raw(address);
  if (out.size() + in.size() != 1 && !is_mailbox) command |= consecutive_registers;

  std::optional<os::Lock> bridge;
  if (!INTL_processing) bridge.emplace(os::SharedMutex::bus_bridge);
  DXT_SPI_CS_SET(chip, Select::asserted);
  spi_ll_read_write(chip, {&command, 1}, {});
  spi_ll_read_write(chip, out, in);
  DXT_SPI_CS_SET(chip, Select::released);
}

}  // namespace

Status init_dxt_mutex(Line line) {
  Locks& locks = rt_mutex_dxt[line.port()];
  locks.initialised = rtl_mutex_init(locks.command) == 0 && rtl_mutex_init(locks.channel) == 0;
  if (locks.initialised) return Status::ok;
  line.print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X CH:0x%02X DXT MUTEX INIT ERROR.");
  return Status::no_mutex;
}

bool has_mutexes(Line line) { return rt_mutex_dxt[line.port()].initialised; }

RtMutex& channel_lock(Line line) { return rt_mutex_dxt[line.port()].channel; }

ChipOwner::ChipOwner(Chip chip) : command_lock_(rt_mutex_dxt[Line(chip, 0).port()].command) {}

void dxt_read_spi(Chip chip, Register from, Words words) {
  if (words.empty()) rtl_printf("\r\nDXT spi read length is 0. this is now allowed.");
  transfer(chip, Direction::read, from, {}, words);
}

void dxt_write_spi(Chip chip, Register to, ConstWords words) {
  if (words.empty()) rtl_printf("\r\nDXT spi write length is 0. this is now allowed.");
  transfer(chip, Direction::write, to, words, {});
}

uint16_t irq_read_register(Chip chip, Register from) {
  uint16_t value = 0;
  dxt_read_spi(chip, from, {&value, 1});
  return value;
}

void irq_write_register(Chip chip, Register to, uint16_t value) { dxt_write_spi(chip, to, {&value, 1}); }

uint16_t read_register(Chip chip, Register from) {
  const ChipOwner owner(chip);
  return irq_read_register(chip, from);
}

void write_register(Chip chip, Register to, uint16_t value) {
  const ChipOwner owner(chip);
  irq_write_register(chip, to, value);
}

Words DXT_cpb2w(Words words, os::ConstBytes bytes) {
  for (size_t at = 0; at < bytes.size(); ++at) {
    const unsigned shift = at % 2 == 0 ? 8 : 0;
    assign_bits(words[at / 2], 0xFF << shift, bytes[at] << shift);
  }
  return words.first((bytes.size() + 1) / 2);
}

}  // namespace sp::dxt
