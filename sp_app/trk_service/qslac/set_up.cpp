/*
 * Programs a codec by writing registers and reading them back, and adds up the bytes that differ,
 * so that the caller learns of failures only from the sum. A chip is first reset and given its
 * clock by restart_chip, then each channel is selected and loaded by program_channel. The
 * selection stays in the chip between commands, which is why the steps take no channel of their
 * own and the lock must span the whole sequence. Some registers are checked leniently and add to
 * the sum only while TRK_REG_VALUE is on.
 */
#include "sp_app/trk_service/qslac/set_up.h"

#include "sp_app/core/delays.h"
#include "sp_app/trk_service/qslac/coefficients.h"

namespace sp::trunk {
namespace {

void trace_write(CodecCommand command, uint8_t value) {
  if (TRK_REG_VALUE) trace_codec_command(os::raw(command), {&value, 1});
}

// Traces a mismatch, and gives the byte that was read instead.
std::optional<uint8_t> misread(const Codec& codec, CodecCommand command, uint8_t expected, uint8_t mask) {
  trace_write(command, expected);
  const uint8_t kept = codec.read(command);
  // Only the byte read is masked, so the expected value must have no bits outside the mask. With
  // 0x04 expected under 0x1F, a read of 0xA4 passes and 0x05 does not.
  if ((kept & mask) == expected) return std::nullopt;
  if (TRK_REG_VALUE) rtl_printf("/%x :%x \n", expected, kept);
  return kept;
}

// For the registers whose read-back fails a bring-up only while it is traced.
unsigned load_leniently(const Codec& codec, CodecCommand command, uint8_t value, uint8_t mask = 0xFF) {
  codec.write(command, value);
  const auto wrong = misread(codec, command, value, mask);
  if (!wrong || !TRK_REG_VALUE) return 0;
  rtl_printf("\nFail command [%02X] data [%02X] %s (%d)", os::raw(command), *wrong, __FILE_NAME__, __LINE__);
  return 1;
}

void TRK_SLAC_HW_RESET(const Qslac& qslac) {
  if (TRK_REG_VALUE) rtl_printf("\nTRM QSLAC H/W RESET = %x  ", qslac.chip());
  qslac.for_set_up().hardware_reset();
}

unsigned TRK_Set_SLAC_clk(const Codec& codec) {
  return load_leniently(codec, CodecCommand::clock, codec_setting::clock);
}

unsigned Init_trkSLAC(const Codec& codec, uint8_t attribute) {
  // TRK_PARA is one global set, overwritten for each channel, so it holds the coefficients of the
  // channel loaded last.
  TRK_PARA = coefficients_for(attribute);
  return codec.load(TRK_PARA);
}

unsigned TRK_set_tx_TS(const Codec& codec, uint8_t slot) {
  return codec.load(CodecCommand::tx_time_slot, slot);
}
unsigned TRK_set_rx_TS(const Codec& codec, uint8_t slot) {
  return codec.load(CodecCommand::rx_time_slot, slot);
}

unsigned TRK_set_clock_TS(const Codec& codec) {
  return codec.load(CodecCommand::clock_slot, codec_setting::clock_slot);
}

unsigned TRK_Set_OPER_COND(const Codec& codec) {
  return codec.load(CodecCommand::conditions, codec_setting::conditions);
}

void TRK_act_SLAC(const Codec& codec) {
  if (TRK_REG_VALUE) trace_codec_command(os::raw(CodecCommand::activate), {});
  codec.send(CodecCommand::activate);
}

}  // namespace

unsigned restart_chip(const Qslac& qslac) {
  TRK_SLAC_HW_RESET(qslac);
  // The chip gets this time after its reset before the clock, its first command, is written.
  delay_int_loop2(10);
  return TRK_Set_SLAC_clk(qslac.for_set_up());
}

unsigned prepare_module_channel(const Codec& codec, unsigned channel) {
  constexpr uint8_t relay_is_output = 0x04;
  // The recovery check reads status flags from this same register, so only the direction bits are
  // compared.
  constexpr uint8_t direction_bits = 0x1F;
  const unsigned failures = load_leniently(codec, CodecCommand::channel_enable, 1U << channel);
  return failures + load_leniently(codec, CodecCommand::slic_direction, relay_is_output, direction_bits);
}

void init_SLAC_loop(const Codec& codec, unsigned channel) {
  // Bit 2 works the relay, as in SlicOutput: high leaves the loop open, and 0xFB closes it by
  // clearing that bit.
  constexpr uint8_t pins_high = 0x0F;
  codec.select(channel);
  delay_msec_wa(1);
  // This only traces a wrong selection; the result is dropped and the pins are written all the
  // same.
  misread(codec, CodecCommand::channel_enable, 1U << channel, 0xFF);
  codec.write(CodecCommand::slic_pins, pins_high);
  trace_write(CodecCommand::slic_pins, pins_high);
}

unsigned program_channel(const Qslac& qslac, unsigned channel) {
  const Codec codec = qslac.for_set_up();
  // Both directions use the port's position on its card as their time slot: channel 2 of the codec
  // with index 1 gets 1 * 4 + 2 = 6.
  const uint8_t time_slot = qslac.port(channel).position();
  const CodecLaw law = board_codec_law();
  port_rec& port = porttb[qslac.port(channel)];
  port.port_kind = qslac.kind;
  port.reg_addr = SLOT2ADDR[qslac.slot];

  unsigned failures = Init_trkSLAC(codec, port.port_attr);
  failures += TRK_set_tx_TS(codec, time_slot);
  failures += TRK_set_rx_TS(codec, time_slot);
  failures += TRK_set_clock_TS(codec);
  if (TRK_REG_VALUE && qslac.kind == CardType::trm) {
    rtl_printf("\nTRM Set %s-law", law == CodecLaw::a_law ? "A" : "U");
  }
  failures += TRK_set_A_u_law(codec, law);
  failures += TRK_Set_OPER_COND(codec);
  // Activation comes last, when coefficients, time slots and law are loaded. It is sent even if
  // some bytes failed to read back, and the caller has the count.
  TRK_act_SLAC(codec);
  return failures;
}

}  // namespace sp::trunk
