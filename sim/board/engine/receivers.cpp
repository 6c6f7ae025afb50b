// The processor of the four hardware receivers. They are deaf from a restart until a whole load has ended.
#include <array>
#include <utility>

#include "sim/board/board.h"
#include "sim/board/engine/parts.h"
#include "sim/board/engine/time_switch.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::engine {
namespace {

enum Register : PhysicalAddress {
  results = 0x11C30000,  // read
  modes = 0x11C30000,    // written, like the next three
  selection = 0x11C30001,
  word_high = 0x11C30002,
  word_low = 0x11C30003,
  command = 0x11C30007,
  control = 0x11CD0185,
};

constexpr uint8_t restart = 0x10;
constexpr uint8_t take_word = 1;
constexpr uint8_t end_load = 2;
constexpr uint8_t ready = 0x04;
constexpr uint8_t digit_result = 0x80;
constexpr uint8_t tone_result = 0x90;

constexpr unsigned receiver_count = 4;
// For each receiver, so a whole load is 4 * 64 = 256 words.
constexpr unsigned parameter_words = 64;

Topic load_topic("receivers");

// A load begins with the restart bit in control. Each word is then put into word_high and word_low
// and taken over by a command, and a last command ends the load. Digits are latched as they are
// heard, while tones are looked up at the moment of reading.
class Processor : public board::EngineDevice {
 public:
  // Set by the script alone; a new load does not mend them.
  std::array<bool, receiver_count> dead{};
  bool hung = false;

  std::optional<uint8_t> read(PhysicalAddress address) override {
    if (address == command) return hung ? 0 : ready;
    // An address below the results wraps round to a large number and fails the same test.
    const unsigned n = address - results;
    if (n >= receiver_count) return std::nullopt;
    // Reading empties the latch, so a digit is reported once.
    const uint8_t digit = std::exchange(latched_[n], 0);
    return detects_tones(n) ? tone_heard(n) : digit;
  }

  void write(PhysicalAddress address, uint8_t value) override {
    switch (address) {
      case modes: modes_ = value; break;
      case selection: selection_ = value; break;
      case word_high: word_[0] = value; break;
      case word_low: word_[1] = value; break;
      case command: return obey(value);
      case control:
        if (value & restart) begin_load();
        break;
      default: break;
    }
  }

  void hear(unsigned channel, Sound sound) {
    const unsigned n = channel - receiver_channel(0);
    if (n >= receiver_count || !works(n) || detects_tones(n) || sound.digit == 0) return;
    const unsigned key = keypad.find(sound.digit);
    // The column stands above the two row bits: column 2, row 1 gives 0x80 + 0x08 + 0x01 = 0x89. A
    // digit not yet read is overwritten.
    latched_[n] = digit_result | key % keypad_columns << 2 | key / keypad_columns;
  }

 private:
  bool works(unsigned n) const { return running_ && !hung && !dead[n]; }
  // The upper four bits, one for each receiver: 0x40 for receiver 2.
  bool detects_tones(unsigned n) const { return modes_ & 0x10 << n; }

  // With its selection bit set, a detector only says that there is a tone; else it tells ringback apart.
  uint8_t tone_heard(unsigned n) const {
    const Tone tone = sound_on(receiver_channel(n)).tone;
    if (!works(n) || tone == Tone::none) return 0;
    const bool tells_apart = (selection_ & 1 << n) == 0;
    // Ringback reads as 0x91 when told apart; other tones, or ringback with the selection bit set,
    // read as 0x92.
    return tone_result | (tells_apart && tone == Tone::ringback ? 1 : 2);
  }

  void begin_load() {
    // The receivers go deaf at once and lose unread digits, but modes_ and selection_ are kept.
    running_ = false;
    words_ = 0;
    latched_ = {};
  }

  void obey(uint8_t order) {
    if (order == take_word) {
      // The place wraps after 64 words, so each block overwrites the one before and the last block
      // remains for the trace. words_ itself counts on, for the check at the end.
      const unsigned at = 2 * (words_++ % parameter_words);
      parameters_[at] = word_[0];
      parameters_[at + 1] = word_[1];
    } else if (order == end_load) {
      // One word too many fails just as one too few does, and leaves the receivers deaf.
      running_ = words_ == receiver_count * parameter_words;
      if (!running_) complain("receivers: a load ends after %u words", words_);
      if (load_topic) trace("receivers loaded%s", hex(parameters_).c_str());
    }
  }

  std::array<uint8_t, 2 * parameter_words> parameters_{};
  std::array<uint8_t, 2> word_{};
  unsigned words_ = 0;
  bool running_ = false;
  uint8_t modes_ = 0;
  uint8_t selection_ = 0;
  std::array<uint8_t, receiver_count> latched_{};
} processor;

}  // namespace

void install_receivers() {
  using script::Arguments;
  board::attach(processor);
  // Every sound change is passed on; hear() sorts out the channels that are not receivers.
  on_sound([](unsigned channel, Sound sound) { processor.hear(channel, sound); });
  script::define("receiver <n:0..3> <state:dead|ok>", "makes a hardware receiver deaf, or mends it",
                 [](const Arguments& a) { processor.dead[a.number("n")] = a.is("state", "dead"); });
  // A hung processor reads as not ready and its receivers hear nothing, yet it still takes a load.
  script::define("receivers <state:hung|ok>",
                 "keeps the receivers' processor from getting ready, or mends it",
                 [](const Arguments& a) { processor.hung = a.is("state", "hung"); });
}

}  // namespace sim::engine
