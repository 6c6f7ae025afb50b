// A codec's pins steer four line circuits, whose loop detectors go to the card's hook registers.
#include "sim/board/stations/codec_lines.h"
#include "sim/board/stations/station_cards.h"

namespace sim {
namespace {

constexpr unsigned channels = 4;
constexpr uint16_t codec_spacing = 0x40;

// A pattern not listed here leaves the line without feed, lamp, ringing or path.
LineDrive drive_for(uint8_t pins) {
  switch (pins) {
    case 0x0E: return {.fed = true, .lamp = true};
    case 0x14: return {.fed = true, .reversed = true};
    case 0x1A: return {.fed = true, .ringing = true};
    case 0x1C: return {.fed = true, .path = true};
    case 0x1E: return {.fed = true};
    default: return {};
  }
}

class Slac : public CodecWithLines {
 public:
  // Chip 3, for example, has its registers from offset 0xC0 and its lines from position 12.
  Slac(Card& card, unsigned chip)
      : CodecWithLines(card, {.offset = static_cast<uint16_t>(chip * codec_spacing),
                              .first_position = chip * channels,
                              .latched = true}),
        hook_register_(chip < 2 ? 0x0100 : 0x1100) {}

  std::optional<uint8_t> read(uint16_t offset) override {
    if (offset != hook_register_) return Codec::read(offset);
    // A closed loop reads as 0. Two chips answer at the same hook register, and each leaves the
    // four bits of the other at 1.
    uint8_t open_loops = 0xFF;
    for (unsigned channel = 0; channel < channels; ++channel) {
      // The remainder is taken before the shift, so position 13 clears bit 5.
      if (line(channel).loop_closed()) open_loops &= ~(1U << position(channel) % 8);
    }
    return open_loops;
  }

 private:
  void changed(unsigned channel, uint8_t command) override {
    // Pins that have no value yet count as 0, which drive_for() turns into an unfed line. Other
    // commands do not touch the wires.
    if (command == slic_pins || command == 0)
      line(channel).drive(drive_for(value(channel, slic_pins).value_or(0)));
  }

  // Chips 0 and 1 share the first hook register, chips 2 and 3 the second.
  uint16_t hook_register_;
};

void fit_codecs(Card& card, unsigned count) {
  for (unsigned chip = 0; chip < count; ++chip) card.add<Slac>(chip);
}

}  // namespace

void install_slac_cards() {
  equip_card({"slac16"}, [](Card& card) { fit_codecs(card, 4); });
  equip_card({"slac8", "hybrid-slac"}, [](Card& card) { fit_codecs(card, 2); });
}

}  // namespace sim
