// The QSLAC trunk cards and the trunk module: a codec's pins work each loop, and the card's logic collects
// the ring detectors.
#include "sim/board/board.h"
#include "sim/board/codec.h"
#include "sim/board/trunks/trunk_cards.h"
#include "sim/board/trunks/trunk_line.h"
#include "sim/script/command.h"

namespace sim {
namespace {

constexpr unsigned lines_per_codec = 4;

// The codec's pin outputs work the loop relays, and its pin inputs report what the wires carry. A
// script asks for the loop state through shown(), which gives null for a port that is not on this
// codec.
class TrunkCodec : public Codec, public TrunkCircuits {
 public:
  TrunkCodec(Card& card, uint16_t offset, unsigned first_position, std::optional<unsigned> place)
      : Codec(card, {offset, first_position}, place) {
    for (unsigned channel = 0; channel < lines_per_codec; ++channel)
      lines_.emplace_back(card, position(channel));
  }

  std::optional<std::string> shown(unsigned port) const override {
    for (const TrunkLine& line : lines_) {
      if (line.port() == port) return std::string("loop ") + (line.loop_closed() ? "closed" : "open");
    }
    return std::nullopt;
  }

 private:
  // The first two are active low.
  static constexpr uint8_t current_pin = 0x02;
  static constexpr uint8_t relay_pin = 0x04;
  static constexpr uint8_t polarity_pin = 0x08;

  void changed(unsigned channel, uint8_t /*command*/) override {
    // The relay closes the loop while its pin is low. Pins without a value count as 0xFF, which
    // leaves the loop open.
    lines_[channel].set_loop((value(channel, slic_pins).value_or(0xFF) & relay_pin) == 0);
  }

  uint8_t read_pins(unsigned channel, uint8_t outputs) override {
    const TrunkLine& line = lines_[channel];
    // The two sensing bits come from the wires and replace whatever was written there. Outputs of
    // 0x0A read back as 0x00 when current flows and the polarity is normal, and as 0x08 when it is
    // reversed.
    return (outputs & ~(current_pin | polarity_pin)) | (line.has_current() ? 0 : current_pin) |
           (line.has(FarSignal::reversal) ? polarity_pin : 0);
  }

  std::vector<TrunkLine> lines_;
};

// Bit i stands for the position i after the first. The lines made here are temporary and serve
// only to look at the wires.
uint8_t ring_detectors(const Card& card, unsigned first_position, unsigned count) {
  uint8_t detectors = 0;
  for (unsigned i = 0; i < count; ++i)
    detectors |= TrunkLine(card, first_position + i).has(FarSignal::ringing) << i;
  return detectors;
}

// Answers for the card as a whole: the ring detectors in two registers, each with half of the
// lines, and the version bytes.
class CardLogic : public Device {
 public:
  CardLogic(Card& card, unsigned lines) : Device(card), half_(lines / 2) {}

  // Changes the logic version along with the ring status, so that software can tell from 0x90
  // instead of 0x10 which way the bits read.
  void make_inverting() { inverting_ = true; }

  std::optional<uint8_t> read(uint16_t offset) override {
    switch (offset) {
      case first_ring_register: return ring_status(0);
      case second_ring_register: return ring_status(half_);
      case logic_version: return inverting_ ? 0x90 : 0x10;
      case board_version: return 0x20;
      default: return std::nullopt;
    }
  }

 private:
  enum : uint16_t {
    first_ring_register = 0x0100,
    second_ring_register = 0x0140,
    logic_version = 0x1080,
    board_version = 0x1100,
  };

  // Bits without a line behind them float to the ringing level.
  uint8_t ring_status(unsigned first_position) const {
    // With four lines in each half the upper four bits are filled in, so ringing on the first line
    // alone reads 0xF1, or 0x0E inverted. With eight the filling lies above the byte and is cut
    // off.
    const uint8_t detectors = ring_detectors(card(), first_position, half_) | 0xFF << half_;
    return inverting_ ? ~detectors : detectors;
  }

  unsigned half_;
  bool inverting_ = false;
};

class ModuleLogic : public Device {
 public:
  ModuleLogic(Card& card, unsigned place) : Device(card, place), place_(place) {}

  std::optional<uint8_t> read(uint16_t offset) override {
    // Each place has a register of its own: place 2 answers at 0x100A for positions 8 to 11.
    if (offset != first_ring_register + place_) return std::nullopt;
    return ring_detectors(card(), place_ * lines_per_codec, lines_per_codec);
  }

 private:
  static constexpr uint16_t first_ring_register = 0x1008;

  unsigned place_;
};

void fit_card(Card& card, unsigned codecs, uint16_t codec_spacing) {
  for (unsigned codec = 0; codec < codecs; ++codec) {
    // A card's codecs are part of the card itself, so they get no module place.
    card.add<TrunkCodec>(codec * codec_spacing, codec * lines_per_codec, std::nullopt);
  }
  card.add<CardLogic>(codecs * lines_per_codec);
}

void fit_module(Card& card, unsigned place) {
  // Place 1 has its codec at 0x1082 and its lines from position 4.
  card.add<TrunkCodec>(0x1080 + 2 * place, place * lines_per_codec, place);
  card.add<ModuleLogic>(place);
}

void fit_inverting_logic(const script::Arguments& arguments) {
  const Card* card = board::card(arguments.number("slot"));
  // An empty slot and a card without this logic both end in an empty list, and so in the same
  // script error.
  const auto logic = card != nullptr ? card->find<CardLogic>() : std::vector<CardLogic*>{};
  if (logic.empty()) throw script::BadScript("the slot holds no QSLAC trunk card");
  logic.front()->make_inverting();
}

}  // namespace

void install_codec_trunks() {
  // Both spacings keep the codecs below 0x0100, where the ring registers begin: four start at 0x00
  // to 0xC0, two at 0x00 and 0x80.
  equip_card({"qslac16"}, [](Card& card) { fit_card(card, 4, 0x40); });
  equip_card({"qslac8"}, [](Card& card) { fit_card(card, 2, 0x80); });
  equip_module("trm", fit_module);
  // The setting lives in the card's own logic, so a newly inserted card starts without inversion
  // and needs the command again.
  script::define("slot <slot:1..2> inverts rings",
                 "gives a QSLAC trunk card the logic whose ring status reads inverted", fit_inverting_logic);
}

}  // namespace sim
