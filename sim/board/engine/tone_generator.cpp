// The tone generator's paged memories and enable bits. What an output sounds like follows from its steps.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "sim/board/board.h"
#include "sim/board/engine/parts.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::engine {
namespace {

constexpr PhysicalAddress memories = 0x11CD0000;
constexpr PhysicalAddress enable_registers = 0x11CD0180;
constexpr PhysicalAddress page_register = 0x11CD0182;
constexpr PhysicalAddress version_register = 0x11CD0200;
constexpr uint8_t newer_version = 0x9A;

constexpr unsigned memory_size = 0x80;
// Each memory takes writes while its own page is selected. page_ starts at 0xFF, which fits none
// of them, so a write before the first selection is refused.
constexpr std::array<uint8_t, 3> page_of_memory{0x06, 0x05, 0x0B};  // levels, steps, cadences
constexpr unsigned steps_at = memory_size;

using Frequencies = std::array<int, 4>;
constexpr Frequencies rows{697, 770, 852, 941};
constexpr Frequencies columns{1209, 1336, 1477, 1633};

// Within 1.5 percent, in integers: 697 Hz accepts 687 to 707. That absorbs the rounding in hertz,
// whose values lie about 4 Hz apart, and still keeps neighbouring keypad frequencies distinct.
bool near(int hertz, int nominal) { return std::abs(hertz - nominal) * 1000 <= nominal * 15; }

std::optional<unsigned> place_in(const Frequencies& group, int hertz) {
  for (unsigned i = 0; i < group.size(); ++i) {
    if (near(hertz, group[i])) return i;
  }
  return std::nullopt;
}

// Needs the lower frequency first. 770 with 1477 is row 1, column 2, so keypad[6], the digit 6.
// Whatever matches no pair counts as dial tone, a single sine included.
Sound sound_of(int low, int high) {
  if (high == 0) return {};
  const auto row = place_in(rows, low);
  const auto column = place_in(columns, high);
  if (row && column) return {.digit = keypad[*row * keypad_columns + *column]};
  if (near(low, 480) && near(high, 620)) return {.tone = Tone::busy};
  if (near(low, 440) && near(high, 480)) return {.tone = Tone::ringback};
  return {.tone = Tone::dial};
}

class Generator : public board::EngineDevice {
 public:
  bool newer = true;

  std::optional<uint8_t> read(PhysicalAddress address) override {
    if (address != version_register) return std::nullopt;
    return newer ? newer_version : 0;
  }

  void write(PhysicalAddress address, uint8_t value) override {
    if (address == page_register) {
      page_ = value;
    } else if (address - enable_registers < enables_.size()) {
      if (std::exchange(enables_[address - enable_registers], value) != value) sources_changed();
    } else if (const unsigned at = address - memories; at < memory_.size()) {
      if (page_ != page_of_memory[at / memory_size])
        return complain("generator: %08X is written with page %02X selected", address, page_);
      memory_[at] = value;
      sources_changed();
    }
  }

  // Output n is made of sines 2n and 2n + 1, in either order. Outputs go up to 31: sine 63 takes
  // the last two bytes of the steps memory, and a higher one would read cadences as steps.
  Sound sound(unsigned output) const {
    if (!enabled(output)) return {};
    const int first = hertz(2 * output);
    const int second = hertz(2 * output + 1);
    return sound_of(std::min(first, second), std::max(first, second));
  }

 private:
  // An output without an enable bit always sounds.
  bool enabled(unsigned output) const {
    // The older version uses the next bit up: output 10 has bit 2 of the second byte on the newer
    // and bit 3 on the older, where output 15 already falls past the 16 bits.
    const unsigned bit = newer ? output : output + 1;
    return bit >= 8 * enables_.size() || (enables_[bit / 8] >> bit % 8 & 1) != 0;
  }

  // A sine of 2048 points, read at 8 kHz.
  int hertz(unsigned sine) const {
    // A step is stored low byte first. Step 178 gives 178 * 8000 / 2048 = 695 Hz, near enough to
    // 697.
    const unsigned at = steps_at + 2 * sine;
    return (memory_[at] | memory_[at + 1] << 8) * 8000 / 2048;
  }

  std::array<uint8_t, page_of_memory.size() * memory_size> memory_{};
  std::array<uint8_t, 2> enables_{};
  uint8_t page_ = 0xFF;
} generator;

}  // namespace

Sound generator_output(unsigned output) { return generator.sound(output); }

void install_generator() {
  board::attach(generator);
  script::define("engine <version:older|newer>", "chooses the version of the switching device, before `load`",
                 [](const script::Arguments& a) { generator.newer = a.is("version", "newer"); });
}

}  // namespace sim::engine
