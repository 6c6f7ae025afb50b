// Line circuits behind plain registers, in two banks of eight.
#include <deque>

#include "sim/board/station_line.h"
#include "sim/board/stations/station_cards.h"

namespace sim {
namespace {

constexpr unsigned bank_size = 8;
constexpr uint16_t bank_spacing = 0x80;
constexpr uint16_t path_registers = 0x40;  // within a bank, behind the line registers
constexpr uint16_t lamp_registers = 0x100;
constexpr uint16_t options_register = 0x180;

constexpr uint8_t ring_bit = 0x10;
constexpr uint8_t open_bit = 0x40;
constexpr uint8_t connect_bit = 0x80;
constexpr uint8_t lamp_supply_fitted = 0x7F;

// Register writes change the wanted drive of a circuit, and update() then passes the whole of it
// to the line. Reads take the loop state from the line itself and not from what was written.
class SlcCard : public Device {
 public:
  SlcCard(Card& card, unsigned ports, bool lamps) : Device(card), lamps_(lamps) {
    // A circuit starts out fed, and the update puts that on the wires without waiting for a first
    // write.
    for (unsigned position = 0; position < ports; ++position) circuits_.emplace_back(card, position).update();
  }

  std::optional<uint8_t> read(uint16_t offset) override {
    if (const Circuit* circuit = circuit_at(offset); circuit != nullptr && (offset & path_registers) == 0) {
      // The big card senses a line on the lamp supply in the lamp register only.
      const bool hidden = circuit->wanted.lamp && circuits_.size() > bank_size;
      return circuit->line.loop_closed() && !hidden ? 0x01 : 0x00;
    }
    if (const auto first = lamp_bank(offset)) {
      // The first position of the bank is in the highest bit, so a closed loop at the third sets
      // 0x20.
      uint8_t loops = 0;
      for (unsigned n = 0; n < bank_size; ++n)
        loops |= circuits_[*first + n].line.loop_closed() ? 0x80 >> n : 0;
      return loops;
    }
    return lamps_ && offset == options_register ? std::optional(lamp_supply_fitted) : std::nullopt;
  }

  void write(uint16_t offset, uint8_t value) override {
    if (Circuit* circuit = circuit_at(offset)) {
      if ((offset & path_registers) != 0) {
        circuit->wanted.path = (value & connect_bit) != 0;
      } else {
        // The open bit works in reverse: 0x00 feeds the line, 0x10 feeds and rings it, and 0x40
        // takes the feed away.
        circuit->wanted.fed = (value & open_bit) == 0;
        circuit->wanted.ringing = (value & ring_bit) != 0;
      }
      circuit->update();
    } else if (const auto first = lamp_bank(offset)) {
      // The shift binds tighter than the mask, so 0xA0 lights the first and third lamps of the
      // bank and puts out the other six.
      for (unsigned n = 0; n < bank_size; ++n) circuits_[*first + n].set_lamp((value & 0x80 >> n) != 0);
    }
  }

  void reset_changed(bool held) override {
    for (Circuit& circuit : circuits_) {
      // This also drops ringing, lamp and path. The feed stays off while reset is held and returns
      // on release.
      circuit.wanted = {.fed = !held};
      circuit.update();
    }
  }

  void power_changed(bool /*on*/) override {
    // The wanted drive has not changed, but drive() checks the card's power again each time.
    for (Circuit& circuit : circuits_) circuit.update();
  }

 private:
  struct Circuit {
    Circuit(const Card& card, unsigned position) : line(card, position) {}

    void update() { line.drive(wanted); }
    void set_lamp(bool lit) {
      if (wanted.lamp == lit) return;
      wanted.lamp = lit;
      update();
    }

    StationLine line;
    LineDrive wanted{.fed = true};
  };

  Circuit* circuit_at(uint16_t offset) {
    // Offset 0x8C gives n = 3 in bank 1, so position 11, and 0xCC gives the same position through
    // its path register. The lamp registers from 0x100 give position 16 or more, which no card
    // here has.
    const unsigned n = offset % path_registers / 4;
    const unsigned position = offset / bank_spacing * bank_size + n;
    return offset % 4 == 0 && n < bank_size && position < circuits_.size() ? &circuits_[position] : nullptr;
  }

  // The first position of the bank whose lamp register this is.
  std::optional<unsigned> lamp_bank(uint16_t offset) const {
    // An offset below the lamp registers wraps round to a huge bank number and fails the
    // comparison. Offset 0x101 is bank 1, whose first position is 8.
    const unsigned bank = offset - lamp_registers;
    return lamps_ && bank < circuits_.size() / bank_size ? std::optional(bank * bank_size) : std::nullopt;
  }

  bool lamps_;
  // A circuit contains a StationLine, which cannot be moved, so the container must build its
  // elements in place.
  std::deque<Circuit> circuits_;
};

}  // namespace

void install_slc_cards() {
  equip_card({"slc8"}, [](Card& card) { card.add<SlcCard>(8, true); });
  equip_card({"slc16"}, [](Card& card) { card.add<SlcCard>(16, true); });
  equip_card({"hybrid-slc"}, [](Card& card) { card.add<SlcCard>(8, false); });
}

}  // namespace sim
