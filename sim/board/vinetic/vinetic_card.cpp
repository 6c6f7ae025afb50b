// The card around the chip: its reset line, its status register, and the SPI engine.
#include "sim/board/vinetic/vinetic_card.h"

#include "sim/board/board.h"
#include "sim/board/vinetic/chip.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::vinetic {
namespace {

using script::Arguments;

// The buffer runs up to the length register, 180 - 100 hex, which makes 128 bytes.
enum Offset : uint16_t {
  buffer_start = 0x100,
  transfer_length = 0x180,
  transfer_start = 0x181,
  transfer_direction = 0x182,
  transfer_status = 0x183,
  chip_reset = 0x198,
  card_status = 0x1189,
};

constexpr uint8_t read_command = 0xBE;
constexpr uint8_t write_command = 0x7E;
constexpr size_t longest_read = 64;
constexpr size_t longest_write = 62;

class VineticCard : public Device {
 public:
  VineticCard(Card& card, unsigned channels) : Device(card), chip(card, channels) {}

  // Offsets the card doesn't serve return nothing, which differs from returning a value of zero.
  std::optional<uint8_t> read(uint16_t offset) override {
    if (is_in_buffer(offset)) return buffer_[offset - buffer_start];
    // A transfer completes within the write that starts it, so the status shows it done at once.
    // Only the stuck fault holds bit 0 low.
    if (offset == transfer_status) return chip.fault == Fault::stuck ? 0xFE : 0xFF;
    // The interrupt is active low: bit 0 drops while an enabled cause is pending, and rises by
    // itself once the causes are gone.
    if (offset == card_status) return chip.interrupts() ? 0xFE : 0xFF;
    return std::nullopt;
  }

  void write(uint16_t offset, uint8_t value) override {
    if (is_in_buffer(offset)) buffer_[offset - buffer_start] = value;
    if (offset == transfer_start) framed_ = true;
    if (offset == transfer_direction) reading_ = value != 0;
    // Writing the length starts the transfer, so the buffer and the direction must be in place
    // before it. Under the stuck fault nothing is transferred.
    if (offset == transfer_length && chip.fault != Fault::stuck) transfer(value);
    // Zero holds the chip and any other value releases it. A repeated value changes nothing.
    if (offset == chip_reset) chip.hold_in_reset(value == 0);
  }

  // The chip stays held until the driver lets it go.
  void reset_changed(bool /*held*/) override { chip.hold_in_reset(true); }

  void power_changed(bool /*on*/) override {
    for (Channel& channel : chip.channels()) channel.power_changed();
  }

  // The card counts as running once the chip is in service, which comes a while after the firmware
  // starts.
  bool running() const override { return chip.in_service(); }

  Chip chip;

 private:
  static bool is_in_buffer(uint16_t offset) { return offset >= buffer_start && offset < transfer_length; }

  void transfer(size_t length) {
    // A card put in while the driver was framing a transfer has seen only its end, without its direction.
    // The chip hears no command in it and drives nothing back; the driver's next transfer begins afresh.
    if (!framed_) {
      // The length can be as large as 255, so the fill is limited to the 128 bytes of the buffer.
      std::fill_n(buffer_.begin(), std::min(length, buffer_.size()), 0xFF);
      return;
    }
    const uint8_t command = buffer_[0];
    const uint8_t address = buffer_[1];
    // The answer is written from the start of the buffer, over the command and the address. The
    // command byte must also agree with the direction register, or the transfer is refused with a
    // complaint.
    if (reading_ && command == read_command && length <= longest_read) {
      chip.read(address, std::span(buffer_).first(length));
    } else if (!reading_ && command == write_command && length <= longest_write) {
      // The length counts only the data after the command and the address, so the longest write of
      // 62 fills 64 bytes of the buffer.
      chip.write(address, std::span(buffer_).subspan(2, length));
    } else {
      complain("vxt: bad transfer %02X %02X of %zu bytes", command, address, length);
    }
  }

  std::array<uint8_t, transfer_length - buffer_start> buffer_{};
  bool reading_ = false;
  bool framed_ = false;  // a transfer has begun since the card was put in
};

Chip& chip_in(unsigned slot) {
  const Card* card = board::card(slot);
  // An empty slot and a slot with another kind of card end alike, in a script error. The null test
  // must come first, since find is called on the card.
  if (card == nullptr || card->find<VineticCard>().empty())
    throw script::BadScript("no VINETIC-xT in this slot");
  return card->find<VineticCard>().front()->chip;
}

void define_for_chip(const std::string& form, const std::string& purpose,
                     void (*handler)(Chip&, const Arguments&)) {
  // The chip is looked up each time the command runs, so the command reaches whatever card is in
  // the slot at that moment and can be defined before there is one.
  script::define("vxt slot <slot:1..2> " + form, purpose,
                 [=](const Arguments& a) { handler(chip_in(a.number("slot")), a); });
}

void define_for_line(const std::string& form, const std::string& purpose,
                     void (*handler)(Channel&, const Arguments&)) {
  script::define("vxt <port:64..191> " + form, purpose, [=](const Arguments& a) {
    const board::LinePlace place = board::locate(a.number("port"));
    auto& channels = chip_in(place.slot).channels();
    // A port can lie in the right slot and still have no channel: a card with 8 channels serves
    // positions 0 to 7 and refuses 8.
    if (place.position >= channels.size()) throw script::BadScript("the card has no such channel");
    handler(channels[place.position], a);
  });
}

const std::map<std::string, Fault> faults{
    {"none", Fault::none},           {"stuck", Fault::stuck}, {"mute", Fault::mute},
    {"unready", Fault::unready},     {"full", Fault::full},   {"noreply", Fault::noreply},
    {"oversized", Fault::oversized}, {"late", Fault::late},   {"overstated", Fault::overstated},
};

void define_chip_commands() {
  std::string names;
  // The separator goes in before each name but the first. The map is sorted, so the form begins
  // full|late|mute, and a fault added to the map appears in the form by itself.
  for (const auto& fault : faults) (names += names.empty() ? "" : "|") += fault.first;
  define_for_chip("fault <fault:" + names + ">", "gives the card a fault that outlasts its resets",
                  [](Chip& chip, const Arguments& a) { chip.fault = faults.at(a.word("fault")); });
  define_for_chip("slics <fitted:hex>", "fits only these SLICs; bit n serves channels 2n and 2n + 1",
                  [](Chip& chip, const Arguments& a) {
                    // The number steps once per channel and is halved to find the bit, so 5 hex
                    // fits channels 0, 1, 4 and 5. The chip's SLIC status shows the change at
                    // once, the line only when the channel next drives it.
                    unsigned number = 0;
                    for (Channel& channel : chip.channels())
                      channel.fitted = a.number("fitted") >> number++ / 2 & 1;
                  });
  // The value stays until the host writes the register or the chip goes into or out of reset.
  define_for_chip("config <value:hex>", "corrupts the host configuration register",
                  [](Chip& chip, const Arguments& a) { chip.set_config(a.number("value")); });
  // Bytes go in as given, without a check that they form messages. An odd count gains a zero byte
  // at the end, and a batch that doesn't fit sets the overflow cause instead.
  define_for_chip("events <data:bytes>",
                  "puts any bytes into the event outbox; lost unless the firmware runs",
                  [](Chip& chip, const Arguments& a) { chip.queue_events(a.bytes("data")); });
  // Only the cause is set and the events stay in the box. It works in any phase and lasts until
  // the host clears it or a reset does.
  define_for_chip("overflow", "flags an overflow of the event outbox",
                  [](Chip& chip, const Arguments&) { chip.overflow(); });
}

void define_line_commands() {
  define_for_line("temperature <degrees:0..255>", "sets the temperature of the line's SLIC",
                  [](Channel& channel, const Arguments& a) { channel.temperature = a.number("degrees"); });
  define_for_line("voltages <tip:0..143> <ring:0..143>", "sets how many volts the wires lie below ground",
                  [](Channel& channel, const Arguments& a) {
                    // The channel keeps the volts as negative numbers, so 19 becomes -19. The
                    // limit of 143 gives a sample of -32541, which still fits 16 bits.
                    channel.tip_volts = -static_cast<int>(a.number("tip"));
                    channel.ring_volts = -static_cast<int>(a.number("ring"));
                  });
  define_for_line("groundkey <level:low|high> <state:on|off>", "begins or ends a ground key",
                  [](Channel& channel, const Arguments& a) {
                    // The key raises its event directly and leaves the line's loop alone, so the
                    // discriminator doesn't see it.
                    channel.ground_key(a.is("level", "high"), a.is("state", "on"));
                  });
}

}  // namespace

void install() {
  // The number is the count of channels, and the hybrid card gets the same 8 as the vxt8.
  equip_card({"vxt8", "hybrid-vxt"}, [](Card& card) { card.add<VineticCard>(8); });
  equip_card({"vxt16"}, [](Card& card) { card.add<VineticCard>(16); });
  define_chip_commands();
  define_line_commands();
}

}  // namespace sim::vinetic
