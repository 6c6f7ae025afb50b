// Two codecs that each feed, ring and sense two lines, and flag a hook change in the card's status register.
#include "sim/board/stations/codec_lines.h"
#include "sim/board/stations/station_cards.h"

namespace sim {
namespace {

constexpr unsigned channels = 2;
constexpr uint16_t first_command_register = 0x1080;
constexpr uint16_t status_register = 0x108F;

enum State : uint8_t { disconnected = 0x00, active = 0x03, generating = 0x07, reversed = 0x14 };

class SlmCodec : public CodecWithLines {
 public:
  // Place 1 with chip 1 gives offset 0x1083, first position 6 and status bit 0x02, while chip 0
  // there has status bit 0x10.
  SlmCodec(Card& card, unsigned place, unsigned chip)
      : CodecWithLines(card,
                       {.offset = static_cast<uint16_t>(first_command_register + 2 * place + chip),
                        .first_position = (2 * place + chip) * channels,
                        .channels = channels},
                       place),
        status_bit_((chip == 0 ? 0x08 : 0x01) << place) {
    for (unsigned channel = 0; channel < channels; ++channel) {
      // This may run inside the drive() call of enter(), as feeding a line whose contact is
      // already closed closes the loop at once.
      line(channel).on_loop_change = [this, channel] {
        has_news_ = true;
        trip(channel);
      };
    }
  }

  std::optional<uint8_t> read(uint16_t offset) override {
    if (offset != status_register) return Codec::read(offset);
    // News pulls this codec's own bit low and leaves the others at 1.
    return has_news_ ? ~status_bit_ : 0xFF;
  }

 private:
  void changed(unsigned channel, uint8_t command) override {
    if (command != system_state && command != 0) return;
    enter(channel, value(channel, system_state).value_or(disconnected));
    // If the loop was closed before the generator started, drive() sees no change and calls
    // nothing back, so the answered state has to be checked here as well.
    trip(channel);
  }

  uint8_t read_signalling(unsigned channel) override {
    // The news is shared by both channels, so reading the signalling of either one clears it.
    has_news_ = false;
    return line(channel).loop_closed() ? 0x01 : 0x00;
  }

  // The generator takes its setting as it starts. With a bias it lights a lamp, without one it rings.
  void enter(unsigned channel, uint8_t state) {
    // The state must be stored before the line is driven, because drive() can lead to trip(),
    // which reads it and may enter the active state from there.
    states_[channel] = state;
    const bool biased = value(channel, generator, 1).value_or(0) != 0;
    line(channel).drive({.fed = state != disconnected,
                         .ringing = state == generating && !biased,
                         .reversed = state == reversed,
                         .lamp = state == generating && biased});
  }

  void trip(unsigned channel) {
    // An answered line leaves the generator for the active state. This happens once, since the
    // state is then no longer generating.
    if (states_[channel] == generating && line(channel).loop_closed()) enter(channel, active);
  }

  uint8_t status_bit_;
  bool has_news_ = false;
  std::array<uint8_t, channels> states_{};
};

}  // namespace

void install_slm_module() {
  equip_module("slm", [](Card& card, unsigned place) {
    for (const unsigned chip : {0, 1}) card.add<SlmCodec>(place, chip);
  });
}

}  // namespace sim
