// The trunk cards whose circuits each have a line register and a path register. What a line register reads
// comes from the wires and has nothing to do with what was written to it.
#include <algorithm>
#include <bitset>
#include <utility>

#include "sim/board/trunks/trunk_cards.h"
#include "sim/board/trunks/trunk_line.h"
#include "sim/kernel/trace.h"

namespace sim {
namespace {

constexpr unsigned circuit_count = 8;
constexpr uint16_t circuit_spacing = 0x10;

// Of circuit 0.
constexpr uint16_t line_register = 0x0000;
constexpr uint16_t answer_register = 0x0100;
constexpr uint16_t ring_register = 0x0108;
constexpr uint16_t path_register = 0x1000;  // reads as the card's identification

// Both lie more than eight circuit spacings above the line registers, so circuit_at() does not
// take them for a circuit.
constexpr std::array<uint16_t, 2> dialler_registers{0xB0, 0xF0};

constexpr uint8_t loop_relay = 0x10;
constexpr uint8_t outgoing_relay = 0x40;
constexpr uint8_t dial_command = 0x20;

constexpr uint8_t path_connected = 0x80;
constexpr uint8_t lowest_path_code = 0xA0;  // what lies below carries a channel
constexpr uint8_t first_path_code = 0xC0;   // and the second lies below it

// The wires give what the far end does, and the other fields keep what was last written to the
// registers. Only shown() and the outgoing test in did_dod() read the written state back.
struct Circuit {
  TrunkLine wires;
  uint8_t line = 0;
  bool path = false;
  uint8_t channel = 0;
  std::array<std::optional<uint8_t>, 2> codes;  // the first and the second, since the last reset
  bool answering = false;
  bool ringing = false;

  bool has(FarSignal signal) const { return wires.has(signal); }
};

// What a kind of circuit shows in bits 0, 1 and 3 of its line register.
using Detectors = uint8_t (*)(const Circuit&);

// The shifts bind tighter than the combination: bits(true, false, true) is 0x09.
constexpr uint8_t bits(bool bit0, bool bit1, bool bit3) { return bit0 | bit1 << 1 | bit3 << 3; }

bool ringing_or_current(const Circuit& c) {
  // One bit serves two purposes: on an open loop it reports ringing, and once the loop is closed
  // it reports current.
  return c.wires.loop_closed() ? c.wires.has_current() : c.has(FarSignal::ringing);
}

uint8_t loop_start(const Circuit& c) {
  return bits(ringing_or_current(c), false, c.has(FarSignal::reversal) || c.has(FarSignal::meter));
}

uint8_t alarm_contact(const Circuit& c) { return bits(c.has(FarSignal::alarm), false, false); }
uint8_t ground_start(const Circuit& c) {
  return bits(ringing_or_current(c), false, c.has(FarSignal::ground));
}
uint8_t tie_line(const Circuit& c) { return bits(c.has(FarSignal::seizure), false, false); }
// A seizure shows in both bits, so the register reads 0x09 or 0x00.
uint8_t did(const Circuit& c) { return bits(c.has(FarSignal::seizure), false, c.has(FarSignal::seizure)); }
uint8_t ring_down(const Circuit& c) { return bits(false, c.has(FarSignal::ringing), false); }

// A ground on the idle line draws current through the outgoing side's detector.
uint8_t did_dod(const Circuit& c) {
  // Either the closed loop or the outgoing relay alone is enough to make the circuit count as
  // outgoing, which changes what both bits mean.
  const bool outgoing = c.wires.loop_closed() || (c.line & outgoing_relay) != 0;
  return outgoing ? bits(c.has(FarSignal::reversal), false, c.wires.has_current())
                  : bits(c.has(FarSignal::seizure), false, c.has(FarSignal::ground));
}

std::string code_text(std::optional<uint8_t> code) { return code ? format("%02X", *code) : "--"; }

// Eight circuits share one register layout, and the detector functions make up the difference
// between the cards. The writes go through the static helpers, which store the value, trace it and
// work the wires; a reset uses the same helpers to return to the idle state.
class RegisterTrunks : public Device, public TrunkCircuits {
 public:
  // The second function serves the circuit at position 3 alone, for cards where that circuit is of
  // another kind.
  RegisterTrunks(Card& card, Detectors detectors, Detectors fourth)
      : Device(card), detectors_(detectors), fourth_(fourth) {
    for (unsigned position = 0; position < circuit_count; ++position) circuits_.push_back({{card, position}});
  }

  std::optional<uint8_t> read(uint16_t offset) override {
    // Reading the identification arms one read of the trunk code on each of the first four
    // circuits. The offset is no line register, so this device then returns null for it.
    if (offset == path_register) identifying_.set();
    const auto position = circuit_at(offset, line_register);
    if (!position) return std::nullopt;

    const uint8_t sensed = (*position == 3 ? fourth_ : detectors_)(circuits_[*position]);
    if (!shows_code(*position)) return sensed;
    // Each circuit shows one bit of the code in bit 1, in place of what was sensed there. Code 5
    // gives a 1 on circuits 0 and 2 and a 0 on circuits 1 and 3.
    return bits(false, card().kind().trunk_code >> *position & 1, false) |
           (sensed & ~bits(false, true, false));
  }

  void write(uint16_t offset, uint8_t value) override {
    // The register groups do not overlap, so at most one of the four tests finds a circuit. The
    // ring registers lie 8 above the answer registers, which is no multiple of the spacing.
    if (const auto at = circuit_at(offset, line_register)) write_line(circuits_[*at], value);
    if (const auto at = circuit_at(offset, path_register)) write_path(circuits_[*at], value);
    if (const auto at = circuit_at(offset, answer_register)) set_answer(circuits_[*at], value != 0);
    if (const auto at = circuit_at(offset, ring_register)) set_ringing(circuits_[*at], value != 0);

    for (size_t dialler = 0; dialler < dialler_registers.size(); ++dialler) {
      // The offset is tested first, so a write elsewhere leaves the stored value alone. The first
      // write after a reset is traced whatever its value, as an empty entry equals none.
      if (offset != dialler_registers[dialler] || std::exchange(diallers_[dialler], value) == value) continue;
      // Value 0xA1 is traced as rate 10 and ratio 33, since bit 7 picks the rate and the low six
      // bits give the ratio.
      trace("slot %u dialler %zu rate %u ratio %u", card().slot(), dialler, value & 0x80 ? 10 : 20,
            value & 0x3F);
    }
  }

  std::optional<std::string> shown(unsigned port) const override {
    const auto circuit = std::ranges::find(circuits_, port, [](const Circuit& c) { return c.wires.port(); });
    if (circuit == circuits_.end()) return std::nullopt;
    const std::string path = circuit->path ? format("on channel %u", circuit->channel) : "off";
    return format("loop %s line %02X path %s codes %s %s answer %s ringing %s",
                  circuit->wires.loop_closed() ? "closed" : "open", circuit->line, path.c_str(),
                  code_text(circuit->codes[0]).c_str(), code_text(circuit->codes[1]).c_str(),
                  on_off(circuit->answering), on_off(circuit->ringing));
  }

  void reset_changed(bool /*held*/) override {
    // The same clearing runs when reset is applied and when it is released. The second run traces
    // nothing more for a circuit that is already idle.
    diallers_ = {};
    for (Circuit& circuit : circuits_) {
      // The codes need clearing by hand, since the write of 0 to the path register below sets only
      // the path and its channel.
      circuit.codes = {};
      write_line(circuit, 0);
      write_path(circuit, 0);
      set_answer(circuit, false);
      set_ringing(circuit, false);
    }
  }

 private:
  static std::optional<unsigned> circuit_at(uint16_t offset, uint16_t first) {
    // An offset below the first register wraps round to a huge distance and is rejected by the
    // range test. Offset 0x1030 against 0x1000 gives circuit 3.
    const unsigned distance = offset - first;
    if (distance % circuit_spacing != 0 || distance / circuit_spacing >= circuit_count) return std::nullopt;
    return distance / circuit_spacing;
  }

  // The ring-down card needs the code's bit for its ring detectors, so it lends it only for one read of each
  // register behind a read of the identification.
  bool shows_code(unsigned position) {
    // Circuits 4 to 7 have no code bit, so their reads show just the detectors.
    if (position >= identifying_.size()) return false;
    const bool asked = identifying_[position];
    // The permission is used up by this read. On a ring-down card the next read of the same
    // register shows the ring detector again, until the identification is read once more.
    identifying_.reset(position);
    return asked || detectors_ != ring_down;
  }

  static void write_line(Circuit& circuit, uint8_t value) {
    const bool changed = std::exchange(circuit.line, value) != value;
    // A dial command returns before the relay is set, so the loop keeps its state although bit 4
    // is clear in the value. It is traced even when repeated, because the same digit may be
    // dialled twice: 0x25 gives "pulses 5" each time.
    if ((value & 0xF0) == dial_command)
      return trace("trunk %u pulses %u", circuit.wires.port(), value & 0x0F);
    if (changed) trace("trunk %u line %02X", circuit.wires.port(), value);
    circuit.wires.set_loop((value & loop_relay) != 0);
  }

  static void write_path(Circuit& circuit, uint8_t value) {
    const unsigned port = circuit.wires.port();
    if (value >= lowest_path_code) {
      // 0xC5 is stored as the first code and 0xA3 as the second. The return leaves the path and
      // its channel as they were.
      circuit.codes[value >= first_path_code ? 0 : 1] = value;
      return trace("trunk %u path code %02X", port, value);
    }
    const bool on = (value & path_connected) != 0;
    // The channel is kept even when the path is off. 0x85 connects channel 5, while 0x05
    // disconnects and still stores 5.
    circuit.channel = value & 0x1F;
    // Only connecting and disconnecting are traced. A new channel on a connected path is stored,
    // and shown() reports it.
    if (std::exchange(circuit.path, on) == on) return;
    on ? trace("trunk %u path on channel %u", port, value & 0x1F) : trace("trunk %u path off", port);
  }

  static void set_answer(Circuit& circuit, bool on) {
    if (std::exchange(circuit.answering, on) != on)
      trace("trunk %u answer %s", circuit.wires.port(), on_off(on));
  }

  static void set_ringing(Circuit& circuit, bool on) {
    if (std::exchange(circuit.ringing, on) != on)
      trace("trunk %u ringing %s", circuit.wires.port(), on_off(on));
  }

  Detectors detectors_;
  Detectors fourth_;
  std::vector<Circuit> circuits_;
  std::array<std::optional<uint8_t>, dialler_registers.size()> diallers_;
  // One bit for each circuit that can show the trunk code, set while a read of that code is still
  // owed.
  std::bitset<4> identifying_;
};

void equip(std::initializer_list<std::string_view> kinds, Detectors detectors, Detectors fourth = nullptr) {
  // Without a separate fourth function all eight circuits use the same detectors. The capture is
  // by value, as the parameters are gone once equip() returns.
  equip_card(kinds, [=](Card& card) { card.add<RegisterTrunks>(detectors, fourth ? fourth : detectors); });
}

}  // namespace

void install_register_trunks() {
  equip({"loop4", "loop4-plain", "loop7", "loop8"}, loop_start);
  // The alarm contact takes position 3, and the other seven circuits remain loop start.
  equip({"loop-alarm", "loop-alarm-plain"}, loop_start, alarm_contact);
  equip({"em3", "em4", "em4-plain"}, tie_line);
  equip({"did"}, did);
  equip({"ground"}, ground_start);
  equip({"ringdown"}, ring_down);
  equip({"diddod"}, did_dod);
}

}  // namespace sim
