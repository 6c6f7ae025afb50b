/*
 * Loads the tone generator's memories from the sine table and switches its first six outputs on
 * and off in rhythm. A load writes levels, steps and a blank cadence memory, then enables all
 * outputs; from the next tick the service routine sets the enable bits again. The cadence table is
 * shared with the tone queues, which time sources 6 to 13 from it for each listener. A new cadence
 * is picked up while running, but new sines sound only after another load.
 */
#include "sp_app/resources/switching/tone_generator.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/settings.h"
#include "sp_app/resources/switching/switching.h"

namespace sp {
namespace {

constexpr PhysicalAddress output_enables = 0x11CD0180;  // two registers; a 1 bit sounds
constexpr PhysicalAddress page_select = 0x11CD0182;
constexpr PhysicalAddress configuration = 0x11CD0186;
constexpr uint8_t no_page = 0xFF;

// One of the generator's memories, written from its start.
class Page {
 public:
  // The page select register is shared, so one page must be completely written before the next
  // Page is constructed.
  Page(uint8_t number, PhysicalAddress start) : next_(start) {
    ENGINE_WRITE(page_select, number);
    spin_steps(256);
  }

  static Page levels() { return {0x06, 0x11CD0000}; }
  static Page steps() { return {0x05, 0x11CD0080}; }
  static Page cadences() { return {0x0B, 0x11CD0100}; }

  // The wait comes before each byte, so whoever touches the generator after the last byte has to
  // wait first, as ini_mfs0 does.
  void put(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) {
      spin_steps(40);
      ENGINE_WRITE(next_++, byte);
    }
  }

 private:
  PhysicalAddress next_;
};

constexpr unsigned cadence_memory_size = 128;

struct Sine {
  uint16_t step;  // in units of 3.90625 Hz
  uint8_t level;
};

using mfs_tone_entry = std::array<Sine, 2>;

constexpr mfs_tone_entry tone(uint16_t first, uint16_t second, uint8_t level) {
  return {{{first, level}, {second, level}}};
}

// A step is the frequency divided by 3.90625: 697 Hz gives 178, or 0xB2. Row 3 and column 1 give
// the digit 0, with 941 and 1336 Hz. The keys in the table below must keep the order of the digit
// codes, since digit_output adds 16 to the code.
constexpr mfs_tone_entry key(unsigned row, unsigned column) {
  constexpr uint16_t low_group[] = {0xB2, 0xC5, 0xDA, 0xF1};       // 697, 770, 852, 941 Hz
  constexpr uint16_t high_group[] = {0x136, 0x156, 0x17A, 0x1A2};  // 1209, 1336, 1477, 1633 Hz
  return tone(high_group[column], low_group[row], 0x46);
}

// clang-format off
constexpr std::array<mfs_tone_entry, 32> default_mfstm{
    mfs_tone_entry{{{0x5A, 0x1E}, {0x71, 0x6C}}},
                            tone(0x7B, 0x9F, 0x0F), tone(0x7B, 0x9F, 0x0F), tone(0x5A, 0x71, 0x1E),
    tone(0x5A, 0x9F, 0x1E), tone(0x71, 0x7B, 0x07), tone(0x71, 0x7B, 0x07), tone(0x71, 0x7B, 0x10),
    tone(0x5A, 0x71, 0x1E), tone(0x71, 0x71, 0x07), tone(0x7B, 0x7B, 0x07), tone(0x7B, 0x7B, 0x07),
    tone(0x4D, 0x4D, 0x42), tone(0x67, 0x67, 0x42), tone(0x71, 0x71, 0x08), tone(0x9F, 0x9F, 0x08),

    key(3, 1),                                   // 0
    key(0, 0), key(0, 1), key(0, 2),             // 1 2 3
    key(1, 0), key(1, 1), key(1, 2),             // 4 5 6
    key(2, 0), key(2, 1), key(2, 2),             // 7 8 9
    key(3, 0), key(3, 2),                        // * #
    key(0, 3), key(1, 3), key(2, 3), key(3, 3),  // A B C D
};

// With 50 ms ticks, {20, 60, 20, 60} is one second on and three seconds off.
constexpr std::array<Cadence, 16> default_tonetm{{
    {20,  5, 20,  5}, { 2,  2,  2,  2}, {10, 10, 10, 10}, {20, 60, 20, 60},
    {10, 20, 10, 20}, {20, 10, 20, 10}, {20,  5, 20,  5}, {10,  5, 10,  5},
    {20,  5, 20,  5}, { 2,  2,  2,  2}, {10, 10, 10, 10}, {20, 60, 20, 60},
    {10, 20, 10, 20}, {20, 10, 20, 10}, {20,  5, 20,  5}, {10,  5, 10,  5},
}};
// clang-format on

constinit auto mfstm = default_mfstm;

// The first six outputs are cadenced in the generator, so all their listeners hear the same rhythm.
std::array<CadencePosition, 6> tone_rep{};

// True for an output that is steady instead.
constexpr std::array<bool, default_tonetm.size()> default_tone_cad{};
constinit auto tone_cad = default_tone_cad;

constexpr size_t shortest_setting = 6;

}  // namespace

constinit std::array<Cadence, 16> tonetm = default_tonetm;

void configure_generator() { ENGINE_WRITE(configuration, 0xA3); }

void ini_mfs0() {
  configure_generator();

  Page levels = Page::levels();
  for (const mfs_tone_entry& output : mfstm) levels.put({output[0].level, output[1].level});

  Page steps = Page::steps();
  for (const mfs_tone_entry& output : mfstm) {
    // Steps go out low byte first, so 0x136 is written as 0x36, 0x01. The 32 outputs with two
    // sines each fill 128 bytes.
    for (const Sine& sine : output) steps.put({os::low_byte(sine.step), os::high_byte(sine.step)});
  }

  Page cadences = Page::cadences();
  for (unsigned i = 0; i < cadence_memory_size; ++i) cadences.put({0});

  spin_steps(20);
  ENGINE_WRITE(page_select, no_page);
  for (const PhysicalAddress enables : {output_enables, output_enables + 1}) {
    spin_steps(20);
    ENGINE_WRITE(enables, 0xFF);
  }
}

void tone_serv() {
  uint16_t sounding = 0xFFFF;
  for (unsigned output = 0; output < tone_rep.size(); ++output) {
    // A steady output keeps its bit set, and its position stands still until the flag is cleared.
    if (tone_cad[output]) continue;
    CadencePosition& position = tone_rep[output];
    if (position.ticks_left == 0) position.next_phase(tonetm[output]);
    if (!position.on()) sounding &= ~(1U << output);
    // The decrement follows the reload, so a time of 5 lasts five calls. A time of 0 wraps to 255
    // here and therefore lasts 256 calls.
    --position.ticks_left;
  }
  // With output 0 silent, 0xFFFE becomes 0xFFFD. The bit of output 15 drops off the top, and the
  // vacant lowest bit is held at 1.
  if (engine_version == 0) sounding = sounding << 1 | 1;  // the older engine's bits sit one place higher
  ENGINE_WRITE(output_enables, os::low_byte(sounding));
  ENGINE_WRITE(output_enables + 1, os::high_byte(sounding));
}

// 07/0: the cadence of a tone source, from its next phase on.
void mid_7_subid_0(const mid_msg_rec& msg) {
  const uint8_t source = msg.data(0);
  if (msg.data_length() < shortest_setting || source >= tonetm.size()) return;
  tonetm[source] = {msg.data(1), msg.data(2), msg.data(3), msg.data(4)};
  // Only tone_serv reads this flag, so it has no effect on sources from 6 up.
  tone_cad[source] = msg.data(5) != 0;
}

// 07/1: the sines of a pair of outputs, for the next load.
void mid_7_subid_1(const mid_msg_rec& msg) {
  // Pair 8 means outputs 16 and 17, the digits 0 and 1. As first is even and the table has 32
  // entries, checking first also covers first + 1.
  const size_t first = 2 * msg.data(0);
  if (msg.data_length() < shortest_setting || first >= mfstm.size()) return;
  size_t at = 1;
  for (const size_t output : {first, first + 1}) {
    for (Sine& sine : mfstm[output]) {
      sine = {msg.data_le16(at), msg.data(at + 2)};
      // Each sine takes three bytes, a 16-bit step and a level, so the second output starts at
      // byte 7.
      at += 3;
    }
  }
}

void mid_A_subid_0(const mid_msg_rec& /*msg*/) { ini_mfs0(); }

}  // namespace sp
