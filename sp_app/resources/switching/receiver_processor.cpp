#include "sp_app/resources/switching/receiver_processor.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/settings.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/resources/switching/tone_generator.h"

namespace sp {
namespace {

// Read, the first four addresses give the results of the receivers.
constexpr PhysicalAddress SNO2MFRADDR = 0x11C30000;
constexpr PhysicalAddress mode_register = 0x11C30000;
constexpr PhysicalAddress selection_register = 0x11C30001;
constexpr PhysicalAddress word_high = 0x11C30002;
constexpr PhysicalAddress word_low = 0x11C30003;
constexpr PhysicalAddress command_register = 0x11C30007;
constexpr PhysicalAddress generator_control = 0x11CD0184;
constexpr PhysicalAddress processor_control = 0x11CD0185;
constexpr PhysicalAddress input_registers = 0x11CD01C0;

constexpr uint8_t next_word = 1;  // commands
constexpr uint8_t end_of_load = 2;
constexpr uint8_t ready = 0x04;

constexpr uint8_t result_present = 0x80;
constexpr uint8_t result_is_tone = 0x10;

constexpr uint8_t all_take_digits = 0x0F;
constexpr uint8_t BIT_OF_DSP(Receiver n) { return 0x10 << n.value; }

constexpr unsigned polls_for_a_load = 20481;
constexpr unsigned polls_for_a_word = 257;

os::Bits DSP_TONE_ID{all_take_digits};  // the mode register, with a bit for each tone detector

// The selection bits of the receivers that take digits, and of those that take tones.
constexpr uint8_t SorD_DTMF = 0x00;
uint8_t SorD_TONE = 0x0F;

constexpr size_t entry_size = 16;

// 64 parameter words, low byte first.
// clang-format off
constexpr std::array<uint8_t, 8 * entry_size> default_mfrtm{
    0x9C, 0x2A, 0x86, 0x47, 0x61, 0x4D, 0xE0, 0xF0, 0x45, 0xD4, 0x46, 0x5F, 0x01, 0x27, 0x6C, 0x50,
    0x82, 0x4F, 0x01, 0x46, 0x68, 0x41, 0x82, 0x8D, 0x01, 0x69, 0x63, 0x4B, 0x82, 0xD3, 0x01, 0x8D,
    0x5D, 0x76, 0x83, 0x1B, 0x01, 0xFD, 0x49, 0x59, 0x83, 0xFC, 0x02, 0x32, 0x3E, 0xAE, 0x84, 0x66,
    0x02, 0x6C, 0x32, 0x26, 0x84, 0xD9, 0x02, 0xAB, 0x23, 0xA2, 0x85, 0x58, 0x01, 0x34, 0x7A, 0x08,
    0x82, 0x6A, 0x01, 0x82, 0x77, 0x03, 0x83, 0x07, 0x01, 0xA5, 0x75, 0x7B, 0x83, 0x4D, 0x02, 0x1E,
    0x6F, 0x41, 0x84, 0x3F, 0x01, 0x34, 0x7A, 0x08, 0x82, 0x6A, 0x01, 0x82, 0x77, 0x03, 0x83, 0x07,
    0x01, 0xA5, 0x75, 0x7B, 0x83, 0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x50,
    0x2D, 0x6A, 0x47, 0xFA, 0x00, 0xA0, 0x39, 0x2C, 0x79, 0x9A, 0x00, 0x18, 0x04, 0x00, 0x7C, 0x00,
};
// clang-format on

constinit auto mfrtm = default_mfrtm;

// The addresses of receivers on station cards. No card of this cabinet has any.
PerPort<PhysicalAddress> smfrtb;

// A processor that never gets ready is loaded all the same; the self-test then finds it.
void await_ready(unsigned polls) {
  while (polls-- > 0 && (ENGINE_READ(command_register) & ready) == 0) {
  }
}

void write_word(uint16_t word) {
  ENGINE_WRITE(word_high, os::high_byte(word));
  spin_steps(100);
  ENGINE_WRITE(word_low, os::low_byte(word));
  spin_steps(100);
}

void ini_mfr_each() {
  write_word(os::get_le16(mfrtm, 0));
  for (size_t at = 2; at < mfrtm.size(); at += 2) {
    ENGINE_WRITE(command_register, next_word);
    spin_steps(1000);
    await_ready(polls_for_a_word);
    spin_steps(100);
    write_word(os::get_le16(mfrtm, at));
  }
}

void ini_mfr_ch1() {
  constexpr uint8_t first_input = 0x88;
  for (const Receiver n : hardware_receivers) ENGINE_WRITE(input_registers + n.value, first_input + n.value);
}

void select_digits() {
  ENGINE_WRITE(mode_register, all_take_digits);
  ENGINE_WRITE(selection_register, SorD_DTMF);
}

void ini_mfr_dsp1() {
  constexpr uint8_t restart = 0x11;
  constexpr uint8_t run = 0x01;
  ENGINE_WRITE(processor_control, restart);
  ENGINE_WRITE(processor_control, run);
  for (unsigned load = 0; load < Receiver::in_hardware; ++load) {
    await_ready(polls_for_a_load);
    ini_mfr_each();
    ENGINE_WRITE(command_register, next_word);
  }
  delay_2m(50);
  ENGINE_WRITE(command_register, end_of_load);
  select_digits();
}

using Results = std::array<uint8_t, Receiver::in_hardware>;

// Plays a generator output on four channels. It leaves them muted, but with the output as their source.
Results results_after(uint8_t output, Channel first) {
  const Range channels{first, Receiver::in_hardware};
  for (const Channel channel : channels) write_connection(channel, output, tsw_control::tone);
  delay_2m(200);
  for (const Channel channel : channels) write_control(channel, tsw_control::idle);
  delay_2m(500);

  Results results;
  for (const Receiver n : hardware_receivers) results[n.value] = ENGINE_READ(SNO2MFRADDR + n.value);
  return results;
}

uint8_t mismatches(const Results& results, uint8_t expected) {
  uint8_t mask = 0;
  for (unsigned n = 0; n < results.size(); ++n) mask |= (results[n] != expected) << n;
  return mask;
}

// The self-test: a bit for each receiver that does not hear a 5.
uint8_t aft_bt7() {
  constexpr uint8_t test_digit = 5;  // the same code in the generator and in the receivers
  select_digits();
  return mismatches(results_after(digit_output(test_digit), MFR_PNO2CH[Receiver{0}]),
                    result_present | test_digit);
}

}  // namespace

void ini_register() {
  constexpr PhysicalAddress option_board_control = 0x11C52810;
  ENGINE_WRITE(generator_control, 0x08);
  ENGINE_WRITE(processor_control, 0x05);
  ENGINE_WRITE(option_board_control, 0x80);
  ENGINE_WRITE(option_board_control + 1, 0x81);
}

void ini_mfr0() {
  ini_mfr_ch1();
  ini_mfr_dsp1();
  delay_2m(500);
  if (aft_bt7() != 0) RESOURCE_INIT_FAIL |= resource_fault::receivers;
  ENGINE_WRITE(mode_register, all_take_digits);
}

void configure_receivers(const CountryProfile& country) {
  SorD_TONE = country.tone_selection;
  configure_generator();
  for (const Receiver n : hardware_receivers) {
    ENGINE_WRITE(selection_register, SorD_DTMF | BIT_OF_DSP(n));
    ini_mfr_dsp1();
    ENGINE_WRITE(selection_register, SorD_DTMF);
  }
}

std::optional<uint8_t> read_result(Receiver n, ReceiverMode kind) {
  const os::Bits result{ENGINE_READ(SNO2MFRADDR + n.value)};
  if (!result.has(result_present) || result.has(result_is_tone) != (kind == ReceiverMode::tones))
    return std::nullopt;
  return os::low_nibble(result.value);
}

void set_hardware_mode(Receiver n, ReceiverMode mode) {
  DSP_TONE_ID.assign(BIT_OF_DSP(n), mode == ReceiverMode::tones);
  const uint8_t detectors = os::high_nibble(DSP_TONE_ID.value);
  ENGINE_WRITE(mode_register, DSP_TONE_ID.value);
  ENGINE_WRITE(selection_register, os::low_nibble((detectors & SorD_TONE) | (~detectors & SorD_DTMF)));
  discard_result(n);
}

void discard_result(Receiver n) { ENGINE_READ(SNO2MFRADDR + n.value); }

bool is_receiver_setting(const mid_msg_rec& msg) {
  const bool names_line_processor = msg.data(1) != 0;
  return msg.data_length() >= 6 && acts_for(names_line_processor ? msg.data(2) : 0);
}

void smfrtb_gen() {
  constexpr PhysicalAddress first_offset = 0x1080;
  for (const Slot slot : card_slots) {
    for (const HwPort port : ports_of(slot))
      smfrtb[port] = SLOT2ADDR[slot] + first_offset + 16 * port.position();
  }
}

void ini_mfrtb() { smfrtb_gen(); }

// 05/6: loads and tests all four receivers, whichever of them is named.
void mid_5_subid_6(const mid_msg_rec& msg) {
  if (Receiver(msg.port().value).is_hardware()) ini_mfr0();
}

// 08/2: eight parameter words, for the next load.
void mid_8_subid_2(const mid_msg_rec& msg) {
  if (is_receiver_setting(msg)) os::put_bytes(mfrtm, msg.data(0) * entry_size, msg.data_from(3, entry_size));
}

void dtmfr_test(uint8_t input, uint8_t expected) {
  if (input < digit_output(0) || input >= digit_output(digit_code_count))
    return rtl_printf("\n[MFR test] Invalid DTMF input (0x%02x)", input);
  if (expected - os::low_nibble(expected) != result_present)
    return rtl_printf("\n[MFR test] Invalid expected output (0x%02x)", expected);
  const Results heard = results_after(input, Channel{8});
  rtl_printf("\n[SP_MFR] Result = 0x%02x, in(0x%02x), ch8(0x%02x),ch9(0x%02x),ch10(0x%02x),ch11(0x%02x)",
             mismatches(heard, expected), input, heard[0], heard[1], heard[2], heard[3]);
}

void ini_mfr_dsp111() {
  for (const Receiver n : hardware_receivers) {
    ENGINE_WRITE(selection_register, SorD_DTMF | BIT_OF_DSP(n));
    ini_mfr_each();
  }
  ENGINE_WRITE(command_register, next_word);
  ENGINE_WRITE(command_register, end_of_load);
}

void ini_mfr_each_chk() {
  ini_mfr_each();
  ENGINE_WRITE(mode_register, 0);
}

}  // namespace sp
